// What a file carries besides its bytes that replacing it must keep: on Windows its attributes
// (read-only, hidden, system, archive), on POSIX its permission bits. Our own interface.
#pragma once

#include <cstdint>
#include <optional>

struct FileMarks {
  uint32_t value = 0;  // the platform's own form
};

// The marks of the regular file at path (a link is not followed); nothing for anything else.
std::optional<FileMarks> GetFileMarks(const char* path);
// Gives the regular file at path these marks. False on failure, with the system error as GetLastError's.
bool SetFileMarks(const char* path, FileMarks marks);
// Whether the marks forbid writing: the read-only attribute; on POSIX, no write permission for the owner.
bool IsReadOnly(FileMarks marks);
// The marks without what forbids writing.
FileMarks WritableMarks(FileMarks marks);
// The marks a file that replaces one with these marks takes over: the same, but never hidden.
FileMarks MarksForReplacement(FileMarks marks);
