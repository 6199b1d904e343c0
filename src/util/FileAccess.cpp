/*
 * Moves bytes between a file and memory through operations the caller may replace, makes the
 * folders a path needs, and compares a file with bytes in memory. The read and the write follow
 * one course: fill in missing hooks, open, position, transfer once, close, and turn a failure into
 * -1. Since a replaced operation may throw, both work inside a try block and note when closing has
 * begun. The folder and comparison functions call the system directly and take no hooks.
 */
#include "util/FileAccess.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kLow32 = 0xFFFFFFFFu;

// Splits a 64-bit offset into the low half and the high half the positioning call takes.
struct SplitOffset {
  LONG low;
  LONG high;
  // The halves are plain bit patterns: 0x100000002 gives low 2 and high 1, and a negative offset
  // such as -1 gives -1 in both.
  explicit SplitOffset(int64_t offset)
      : low(static_cast<LONG>(static_cast<uint32_t>(static_cast<uint64_t>(offset) & kLow32))),
        high(static_cast<LONG>(static_cast<uint32_t>(static_cast<uint64_t>(offset) >> 32))) {}
};

// Closes a handle after a replacement operation threw; a second throw is swallowed.
void CloseQuietly(CloseHandleHook closeHandle, HANDLE handle) {
  try {
    closeHandle(handle);
  } catch (...) {
  }
}

}  // namespace

int32_t ReadFileBytes(const char* path, void* buffer, int64_t offset, uint64_t byteCount,
                      CreateFileAHook createFile, ReadFileHook readFile, GetFileSizeHook getFileSize,
                      SetFilePointerHook setFilePointer, CloseHandleHook closeHandle) {
  if (path == nullptr) return -1;
  if (createFile == nullptr) createFile = &CreateFileA;
  if (readFile == nullptr) readFile = &ReadFile;
  if (getFileSize == nullptr) getFileSize = &GetFileSize;
  if (setFilePointer == nullptr) setFilePointer = &SetFilePointer;
  if (closeHandle == nullptr) closeHandle = &CloseHandle;

  HANDLE handle = INVALID_HANDLE_VALUE;
  // Set just before closeHandle is called, so that a throw from the close itself does not make the
  // catch block close the same handle again.
  bool closing = false;
  try {
    handle = createFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;

    DWORD sizeHigh = 0;
    const DWORD size = getFileSize(handle, &sizeHigh);
    SplitOffset position(offset);
    // The high half goes in by address because the call also writes the new position's high half
    // back there, so position cannot be const.
    setFilePointer(handle, position.low, &position.high, FILE_BEGIN);

    if (buffer == nullptr) {
      closing = true;
      closeHandle(handle);
      // A size beyond 32 bits cannot be told: its low half alone would pass for a small file.
      return sizeHigh != 0 ? -1 : static_cast<int32_t>(size);
    }
    DWORD bytesRead = 0;
    // One call does the whole read. A count of 0x100000005 asks for 5 bytes, and a file that ends
    // early still succeeds with a smaller count, so callers must compare the result with what they
    // asked for.
    const BOOL ok = readFile(handle, buffer, static_cast<DWORD>(byteCount & kLow32), &bytesRead, nullptr);
    closing = true;
    closeHandle(handle);
    return ok ? static_cast<int32_t>(bytesRead) : -1;
  } catch (...) {
    // The handle is still invalid when createFile itself threw, and then there is nothing to
    // close.
    if (handle != INVALID_HANDLE_VALUE && !closing) CloseQuietly(closeHandle, handle);
    return -1;
  }
}

int32_t WriteFileBytes(const char* path, const void* buffer, int64_t offset, uint64_t byteCount,
                       uint32_t disposition, CreateFileAHook createFile, WriteFileHook writeFile,
                       SetFileAttributesAHook setFileAttributes, SetFilePointerHook setFilePointer,
                       CloseHandleHook closeHandle) {
  if (path == nullptr || buffer == nullptr) return -1;
  if (createFile == nullptr) createFile = &CreateFileA;
  if (writeFile == nullptr) writeFile = &WriteFile;
  if (setFileAttributes == nullptr) setFileAttributes = &SetFileAttributesA;
  if (setFilePointer == nullptr) setFilePointer = &SetFilePointer;
  if (closeHandle == nullptr) closeHandle = &CloseHandle;

  HANDLE handle = INVALID_HANDLE_VALUE;
  bool closing = false;
  try {
    // An existing file loses its read-only mark; a missing one is no failure here.
    setFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
    handle = createFile(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;

    if (offset == -1) {
      setFilePointer(handle, 0, nullptr, FILE_END);
    } else {
      SplitOffset position(offset);
      setFilePointer(handle, position.low, &position.high, FILE_BEGIN);
    }
    // The terminator is not written: the text "abc" with a byteCount of 0 writes 3 bytes.
    const DWORD length = byteCount == 0 ? static_cast<DWORD>(std::strlen(static_cast<const char*>(buffer)))
                                        : static_cast<DWORD>(byteCount & kLow32);
    DWORD written = 0;
    const BOOL ok = writeFile(handle, buffer, length, &written, nullptr);
    closing = true;
    closeHandle(handle);
    return ok ? static_cast<int32_t>(written) : -1;
  } catch (...) {
    if (handle != INVALID_HANDLE_VALUE && !closing) CloseQuietly(closeHandle, handle);
    return -1;
  }
}

int CreateDirectoryChain(const char* path) {
  constexpr size_t kWorkSize = MAX_PATH;
  if (path == nullptr) return 0;
  const size_t length = std::strlen(path);
  // The upper bound leaves room for the terminator: at most kWorkSize - 1 bytes are copied into a
  // zeroed array.
  if (length < 2 || length >= kWorkSize) return 0;

  char directory[kWorkSize] = {};
  std::memcpy(directory, path, length);
  if (kPathSeparator == '\\') {
    for (size_t i = 0; i < length; ++i) {
      if (directory[i] == '/') directory[i] = '\\';
    }
  }
  // What follows the last separator is taken as the file name and cut off, so a path that ends in
  // a separator keeps its last folder.
  char* last = std::strrchr(directory, kPathSeparator);
  if (last == nullptr) return 0;
  *last = '\0';

  if (CreateDirectoryA(directory, nullptr)) return 1;

  // Create each prefix in turn; the first two bytes never end one (a drive or a root).
  const size_t directoryLength = static_cast<size_t>(last - directory);
  char prefix[kWorkSize];
  // With '/' as separator, "ab/cd/ef" makes "ab" and "ab/cd" here and the whole in the last call.
  // Results are ignored, since a prefix that already exists fails too.
  for (size_t i = 2; i < directoryLength; ++i) {
    if (directory[i] != kPathSeparator) continue;
    std::memcpy(prefix, directory, i);
    prefix[i] = '\0';
    CreateDirectoryA(prefix, nullptr);
  }
  // A directory that was there before also gives 0, because creating it again fails.
  return CreateDirectoryA(directory, nullptr) ? 1 : 0;
}

bool FileHoldsExactly(const char* path, const void* bytes, uint64_t size) {
  if (path == nullptr || bytes == nullptr) return false;
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD sizeHigh = 0;
  const DWORD sizeLow = GetFileSize(handle, &sizeHigh);
  // Comparing sizes first turns down a file of another length without reading it, and spares the
  // loop a look for extra bytes past the end.
  bool same = sizeLow != INVALID_FILE_SIZE && (uint64_t{sizeHigh} << 32 | sizeLow) == size;
  constexpr uint64_t kPieceBytes = 64 * 1024;
  std::vector<char> piece(static_cast<size_t>(std::min(size, kPieceBytes)));
  const auto* expected = static_cast<const char*>(bytes);
  // A size of 150000 is read as 65536, 65536 and 18928 bytes. A size of 0 skips the loop, and the
  // size check alone decides.
  for (uint64_t at = 0; same && at < size; at += kPieceBytes) {
    const auto count = static_cast<DWORD>(std::min(size - at, kPieceBytes));
    DWORD read = 0;
    // A short read counts as a difference, and the order of the tests keeps memcmp to bytes that
    // this read filled.
    same = ReadFile(handle, piece.data(), count, &read, nullptr) && read == count &&
           std::memcmp(piece.data(), expected + at, count) == 0;
  }
  CloseHandle(handle);
  return same;
}
