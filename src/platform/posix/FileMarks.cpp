/*
 * Carries a file's twelve POSIX mode bits (07777) as its marks, read and set for regular files
 * alone; lstat does not follow a link at the path's end, so a link is refused.
 */
#include "platform/FileMarks.h"

#include <sys/stat.h>

#include "platform/Win32.h"

std::optional<FileMarks> GetFileMarks(const char* path) {
  struct stat info {};
  if (path == nullptr || lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileMarks{static_cast<uint32_t>(info.st_mode & 07777)};
}

bool SetFileMarks(const char* path, FileMarks marks) {
  struct stat info {};
  if (path == nullptr || lstat(path, &info) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    SetLastError(ERROR_BAD_FILE_TYPE);
    return false;
  }
  if (chmod(path, static_cast<mode_t>(marks.value & 07777)) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

// Only the owner's write bit counts: 0464 is read-only although its group may write.
bool IsReadOnly(FileMarks marks) { return (marks.value & S_IWUSR) == 0; }

FileMarks WritableMarks(FileMarks marks) { return FileMarks{marks.value | S_IWUSR}; }

FileMarks MarksForReplacement(FileMarks marks) { return marks; }
