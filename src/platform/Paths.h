#pragma once

#include <string>

// The byte that separates directories in a path on this platform.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// A path as a person reads it (UTF-8). POSIX paths already are bytes in the terminal's encoding;
// Windows' ANSI paths are GBK.
std::string PathForDisplay(const char* path);
// The reverse, for a path a person wrote (a settings file): the platform's bytes, empty when a character
// has none there.
std::string PathFromUtf8(const std::string& utf8);

// Whether two paths name the same existing file (through links and different spellings too).
bool IsSameFile(const char* a, const char* b);
