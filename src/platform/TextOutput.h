// Text for people on the standard streams. The text is UTF-8; on POSIX it is written as it is. On Windows a
// console takes it as UTF-16 (WriteConsoleW), whatever its code page; a stream that is no console (a file,
// a pipe) gets the UTF-8 bytes.
#pragma once

#include <cstdio>
#include <string_view>

// Writes utf8 to stream (stdout or stderr). A failed write shows in std::ferror(stream).
void WriteText(std::FILE* stream, std::string_view utf8);
