/*
 * Puts a whole file in place by writing it under another name and then renaming it. Both public
 * writers share one helper and differ only in whether an existing file may be replaced; the helper
 * writes and flushes the data in a working directory, then hands it to the move. The move can also
 * be called alone for a file that is already finished. Failures are reported through the error
 * pointer, which must not be null.
 */
#include "util/FileReplace.h"

#include <memory>
#include <optional>

#include "platform/FileMarks.h"
#include "platform/Paths.h"
#include "platform/WorkDirectory.h"
#include "util/WorkFileNames.h"

namespace {

bool WriteDurably(const std::string& path, const void* data, uint32_t size, DWORD* error) {
  // CREATE_NEW fails if the name is taken, and a share mode of 0 keeps others from opening the
  // file while it is written.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return false;
  }
  DWORD written = 0;
  // The flush comes before the rename, so that the final name does not come to stand for data not
  // yet on disk.
  bool done = WriteFile(file, data, size, &written, nullptr) && written == size && FlushFileBuffers(file);
  *error = done ? ERROR_SUCCESS : GetLastError();
  // A failed close is reported only when all went well before it, so the first error is kept.
  if (!CloseHandle(file) && done) {
    *error = GetLastError();
    done = false;
  }
  return done;
}

bool WriteInWorkDirectoryThenMove(const std::string& path, const void* data, uint32_t size, bool replace,
                                  DWORD* error) {
  // The working directory goes beside path, since a rename does not cross disks.
  const std::string parent = FolderOfPath(path);
  RemoveDeadWorkDirectories(parent, kWorkFileNames, kWorkFileCount);
  std::unique_ptr<LiveWorkDirectory> live = CreateLiveWorkDirectory(parent, error);
  if (live == nullptr) return false;
  // Copied because live is already released when the directory is removed.
  const std::string work = live->path();
  const std::string temporary = work + kPathSeparator + kReplacementFileName;
  const bool done = WriteDurably(temporary, data, size, error) && MoveIntoPlace(temporary, path, replace, error);
  live.reset();
  RemoveWorkDirectory(work, kWorkFileNames, kWorkFileCount);
  return done;
}

}  // namespace

bool ReplaceFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error) {
  return WriteInWorkDirectoryThenMove(path, data, size, true, error);
}

bool CreateFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error) {
  return WriteInWorkDirectoryThenMove(path, data, size, false, error);
}

bool MoveIntoPlace(const std::string& from, const std::string& to, bool replace, DWORD* error) {
  const DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH;
  // Read before the move, which takes the old file away. Without replace they stay empty, and that
  // switches off both steps below that set marks.
  const std::optional<FileMarks> marks = replace ? GetFileMarks(to.c_str()) : std::nullopt;
  bool moved = MoveFileExA(from.c_str(), to.c_str(), flags) != 0;
  *error = moved ? ERROR_SUCCESS : GetLastError();
  // Windows refuses to replace a read-only file: it is made writable for the move, and put back exactly
  // as it was when the move still fails.
  if (!moved && *error == ERROR_ACCESS_DENIED && marks && IsReadOnly(*marks) &&
      SetFileMarks(to.c_str(), WritableMarks(*marks))) {
    moved = MoveFileExA(from.c_str(), to.c_str(), flags) != 0;
    *error = moved ? ERROR_SUCCESS : GetLastError();
    if (!moved) SetFileMarks(to.c_str(), *marks);
  }
  if (moved && marks) SetFileMarks(to.c_str(), MarksForReplacement(*marks));
  return moved;
}
