// Private working directories for builds that share a target directory, and what a path names.
// Our own interface: the platform's locking and directory rules differ too much for one form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Win32.h"

enum class PathKind { kMissing, kRegular, kDirectory, kSymlink, kOther };

// What the path itself names (a link is not followed), and a regular file's size in 64 bits. For kMissing,
// *whyMissing gets the system's reason: not there, or not to be looked at (ERROR_ACCESS_DENIED).
PathKind KindOfPath(const char* path, uint64_t* size = nullptr, DWORD* whyMissing = nullptr);
// The same after following links: what a read would reach.
PathKind KindOfTarget(const char* path, uint64_t* size = nullptr, DWORD* whyMissing = nullptr);

// The file a link leads to in the end, every link on the way followed (relative ones from their own
// folder), as an absolute path. Empty, with the system error in *error, when the chain ends at nothing
// (a missing file, a loop).
std::string FinalLinkTarget(const char* path, DWORD* error);

// A directory made for one build, marked live for as long as this object lives: a later build's
// clean-up leaves it alone while the marking holds, and the system drops the mark when the process
// dies, however it dies. The directory itself is removed by the build (RemoveWorkDirectory).
class LiveWorkDirectory {
 public:
  virtual ~LiveWorkDirectory() = default;
  virtual const std::string& path() const = 0;  // no trailing separator
};

// Names of working directories start with this; nothing else in a target directory is ever touched.
inline constexpr char kWorkDirectoryPrefix[] = ".velmora-build-";
// The bytes of a working directory's name: the prefix and a unique part of this many bytes.
#ifdef _WIN32
inline constexpr size_t kWorkDirectoryUniqueBytes = 8;
#else
inline constexpr size_t kWorkDirectoryUniqueBytes = 6;
#endif
inline constexpr size_t kWorkDirectoryNameBytes = sizeof kWorkDirectoryPrefix - 1 + kWorkDirectoryUniqueBytes;

// Makes a fresh working directory inside parent, exclusively and never through a link. Null on
// failure, with the system error in *error.
std::unique_ptr<LiveWorkDirectory> CreateLiveWorkDirectory(const std::string& parent, DWORD* error);

// Removes the files named in `names` and then the directory; a directory that still holds anything
// else stays. Links are removed, never followed.
void RemoveWorkDirectory(const std::string& directory, const char* const* names, size_t count);

// Removes the working directories in parent that no live build marks, as RemoveWorkDirectory does.
void RemoveDeadWorkDirectories(const std::string& parent, const char* const* names, size_t count);
