#pragma once

#include <filesystem>
#include <string>

// The byte that separates directories in a path on this platform.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The folder that holds the file at path ("." for a bare name; the root for a file in it). On Windows both
// slashes separate.
std::string FolderOfPath(const std::string& path);

// A path as a person reads it (UTF-8). The core holds paths as UTF-8 on both platforms (on Windows the
// platform's file operations take UTF-8 and call the system's UTF-16 ones), so this is the path itself:
// every message that shows a path goes through here, the one place that would change otherwise.
std::string PathForDisplay(const char* path);
// The C++ library's path for a UTF-8 path: never through the system's ANSI code page on Windows.
std::filesystem::path FileSystemPath(const std::string& utf8);

// Whether two paths name the same existing file (through links and different spellings too).
bool IsSameFile(const char* a, const char* b);

// Whether a path names a place on another machine or a device rather than a file of this one: on Windows
// a path that starts with two separators (\\server\share\…, \\?\…, \\.\device), which is refused before
// anything of it is opened, since opening it may reach across the network. On POSIX no spelling does;
// a device is told by what is there (PathKind).
bool IsNetworkOrDevicePath(const std::string& path);

// A path (UTF-8) as this system compares paths: two paths with the same key name the same place by their
// spelling. On Windows letters are compared without case (as the file system does, by upper case) and
// both slashes separate; a separator at the end says nothing. Elsewhere the path itself.
std::string PathComparisonKey(const std::string& utf8);
