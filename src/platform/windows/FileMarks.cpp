/*
 * Reads a file's attributes as a masked value and writes them back, while the last three functions
 * only compute from that value without touching the disk.
 */
#include "platform/FileMarks.h"

#include "platform/Win32.h"

namespace {

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

std::optional<FileMarks> GetFileMarks(const char* path) {
  const DWORD attributes = path != nullptr ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  // Directories, reparse points and devices give no marks, the same as a path that cannot be read.
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return std::nullopt;
  }
  return FileMarks{attributes & kKeptAttributes};
}

bool SetFileMarks(const char* path, FileMarks marks) {
  const DWORD attributes = marks.value & kKeptAttributes;
  // With no bit left, FILE_ATTRIBUTE_NORMAL is passed to clear the others.
  return SetFileAttributesA(path, attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL) != 0;
}

bool IsReadOnly(FileMarks marks) { return (marks.value & FILE_ATTRIBUTE_READONLY) != 0; }

// Read-only and hidden, 0x03, becomes 0x02.
FileMarks WritableMarks(FileMarks marks) { return FileMarks{marks.value & ~DWORD{FILE_ATTRIBUTE_READONLY}}; }

FileMarks MarksForReplacement(FileMarks marks) { return FileMarks{marks.value & ~DWORD{FILE_ATTRIBUTE_HIDDEN}}; }
