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
