/*
 * Carries out Windows file, directory, path, clock and string calls with POSIX system calls. A
 * file handle is simply the descriptor number cast to a pointer, so no table of open files exists
 * and CloseHandle closes the descriptor itself. Failing system calls mostly go through Fail, which
 * translates errno into a Windows error code and keeps it for the calling thread until
 * GetLastError asks. Fail must therefore run before another call can change errno.
 */
#include "platform/posix/Win32Kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int DescriptorOf(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }
// Descriptor 0 becomes a null handle, so a failed open is recognised by INVALID_HANDLE_VALUE and
// not by null.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }
bool IsInvalid(HANDLE handle) { return handle == INVALID_HANDLE_VALUE; }

// One transfer may exceed what a single read()/write() moves; keep going until done or failed.
constexpr size_t kMaxChunk = 0x40000000;

// One value for each thread, so a failure in one thread does not replace the code another is about
// to read. Successful calls leave it as it was.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// Several errno values may share one Windows code, so the translation cannot be reversed for those
// listed here.
DWORD ErrorCodeOf(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY: case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC: case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EISDIR: return ERROR_DIRECTORY;
    case EIO: return ERROR_IO_DEVICE;
    // An errno without a counterpart keeps its number, marked by kPosixErrorBit, so that the cause
    // is not lost.
    default: return kPosixErrorBit | static_cast<DWORD>(error);
  }
}

// Fails an operation with errno recorded as the last error.
BOOL Fail() {
  SetLastErrorFromErrno();
  return FALSE;
}

}  // namespace

DWORD WINAPI GetLastError() { return t_lastError; }
void WINAPI SetLastError(DWORD errorCode) { t_lastError = errorCode; }
void SetLastErrorFromErrno() { t_lastError = ErrorCodeOf(errno); }

// Opens a regular file and returns its descriptor as a handle. The type is checked by name before
// opening and again on the descriptor after it. Share mode, security attributes, flags and
// template have no effect.
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                          LPSECURITY_ATTRIBUTES /*securityAttributes*/, DWORD creationDisposition,
                          DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
  if (fileName == nullptr || fileName[0] == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Non-blocking only while opening, so that a FIFO without a writer cannot hold us up.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const bool wantRead = (desiredAccess & GENERIC_READ) != 0;
  const bool wantWrite = (desiredAccess & GENERIC_WRITE) != 0;
  // With neither access bit set the file is opened for reading, as POSIX has no open mode without
  // access that fits here.
  flags |= wantRead && wantWrite ? O_RDWR : wantWrite ? O_WRONLY : O_RDONLY;
  switch (creationDisposition) {
    // O_EXCL makes an existing file fail with EEXIST, which is reported as ERROR_ALREADY_EXISTS.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  // Only regular files: refuse a directory, FIFO or device before O_TRUNC or a write could matter.
  struct stat info;
  // A failing stat is not an error yet: the file may be about to be created, and otherwise open
  // reports the reason.
  if (stat(fileName, &info) == 0 && !S_ISREG(info.st_mode)) {
    SetLastError(S_ISDIR(info.st_mode) ? ERROR_DIRECTORY : ERROR_BAD_FILE_TYPE);
    return INVALID_HANDLE_VALUE;
  }
  int fd;
  do {
    // A signal may interrupt the open, which is then simply repeated. The mode 0666 is narrowed by
    // the process's umask.
    fd = open(fileName, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    Fail();
    return INVALID_HANDLE_VALUE;
  }
  // The name may have been swapped for something else since the check above.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    SetLastError(ERROR_BAD_FILE_TYPE);
    return INVALID_HANDLE_VALUE;
  }
  // Later reads and writes expect a blocking descriptor, so the flag used for opening is taken off
  // and the others are kept.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return HandleOf(fd);
}

// Reads until the requested count is reached, the file ends or an error occurs. Reaching the end
// is a success with a smaller count, 0 when already there. After an error the count still tells
// how many bytes arrived before it.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                     LPOVERLAPPED /*overlapped*/) {
  if (bytesRead != nullptr) *bytesRead = 0;
  if (IsInvalid(file) || (buffer == nullptr && bytesToRead != 0)) return FALSE;
  auto* out = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < bytesToRead) {
    // A request of 0x90000000 bytes is asked for as 0x40000000, 0x40000000 and 0x10000000 when
    // each read is filled.
    const size_t want = std::min<size_t>(bytesToRead - done, kMaxChunk);
    const ssize_t got = read(DescriptorOf(file), out + done, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (bytesRead != nullptr) *bytesRead = done;
      return Fail();
    }
    if (got == 0) break;
    done += static_cast<DWORD>(got);
  }
  if (bytesRead != nullptr) *bytesRead = done;
  return TRUE;
}

// Works like ReadFile: a partial write continues behind the bytes already taken, and on failure
// bytesWritten holds what was written before the error.
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                      LPOVERLAPPED /*overlapped*/) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (IsInvalid(file) || (buffer == nullptr && bytesToWrite != 0)) return FALSE;
  const auto* in = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < bytesToWrite) {
    const size_t want = std::min<size_t>(bytesToWrite - done, kMaxChunk);
    const ssize_t put = write(DescriptorOf(file), in + done, want);
    if (put < 0) {
      if (errno == EINTR) continue;
      if (bytesWritten != nullptr) *bytesWritten = done;
      return Fail();
    }
    done += static_cast<DWORD>(put);
  }
  if (bytesWritten != nullptr) *bytesWritten = done;
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  struct stat info;
  if (IsInvalid(file) || fstat(DescriptorOf(file), &info) != 0) return INVALID_FILE_SIZE;
  const auto size = static_cast<uint64_t>(info.st_size);
  // A file of 5 GiB (0x140000000 bytes) gives 1 here and 0x40000000 as the result.
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size);
}

// Moves the file position and returns its low 32 bits, with the high 32 bits stored through
// distanceToMoveHigh when given. Without that pointer the distance is a signed 32-bit number.
DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  if (IsInvalid(file)) return INVALID_SET_FILE_POINTER;
  int64_t distance = distanceToMove;
  if (distanceToMoveHigh != nullptr) {
    // The low half must be taken as unsigned, or its sign would overwrite the high half. High -1
    // with low -16 joins to 0xFFFFFFFFFFFFFFF0, which is -16 again; high 1 with low 0 is 4 GiB.
    distance = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                                    static_cast<uint32_t>(distanceToMove));
  }
  // Any method other than FILE_END and FILE_CURRENT counts from the start of the file.
  const int whence = moveMethod == FILE_END ? SEEK_END : moveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
  const off_t position = lseek(DescriptorOf(file), static_cast<off_t>(distance), whence);
  if (position < 0) return INVALID_SET_FILE_POINTER;
  if (distanceToMoveHigh != nullptr) {
    *distanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  }
  return static_cast<DWORD>(position);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
  if (IsInvalid(file)) return FALSE;
  // A move by 0 only asks for the position. The file is then cut there, or extended with zero
  // bytes when the position lies past its end.
  const off_t position = lseek(DescriptorOf(file), 0, SEEK_CUR);
  return position >= 0 && ftruncate(DescriptorOf(file), position) == 0 ? TRUE : FALSE;
}

BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes) {
  struct stat info;
  if (fileName == nullptr) return FALSE;
  if (stat(fileName, &info) != 0) return Fail();
  // Only the read-only mark has a POSIX meaning; hidden and system marks do not exist here.
  mode_t mode = info.st_mode & 07777;
  if (fileAttributes & FILE_ATTRIBUTE_READONLY) {
    // Write permission goes for everyone, but only the owner gets it back below: 0644 becomes 0444
    // and then 0644 again.
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  return chmod(fileName, mode) == 0 ? TRUE : Fail();
}

BOOL WINAPI CloseHandle(HANDLE object) {
  if (IsInvalid(object)) return FALSE;
  return close(DescriptorOf(object)) == 0 ? TRUE : Fail();
}

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES /*securityAttributes*/) {
  if (pathName == nullptr || pathName[0] == '\0') return FALSE;
  return mkdir(pathName, 0777) == 0 ? TRUE : Fail();
}

// Removes a name that is not a directory. lstat does not follow links, so a symbolic link to a
// directory is itself removed and its target stays.
BOOL WINAPI DeleteFileA(LPCSTR fileName) {
  if (fileName == nullptr) return FALSE;
  struct stat info;
  if (lstat(fileName, &info) == 0 && S_ISDIR(info.st_mode)) {
    // Set directly, because the errno of unlink on a directory could translate to another code.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return unlink(fileName) == 0 ? TRUE : Fail();
}

BOOL WINAPI RemoveDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr) return FALSE;
  // The directory must be empty; ENOTEMPTY has no entry in ErrorCodeOf and comes back with
  // kPosixErrorBit.
  return rmdir(pathName) == 0 ? TRUE : Fail();
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
  if (IsInvalid(file)) return FALSE;
  return fsync(DescriptorOf(file)) == 0 ? TRUE : Fail();
}

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (existingFileName == nullptr || newFileName == nullptr) return FALSE;
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
    // Without the flag an existing target is an error, as on Windows, decided in one step: two
    // processes never both succeed. File systems without that kind of rename get a link and an unlink.
    if (renameat2(AT_FDCWD, existingFileName, AT_FDCWD, newFileName, RENAME_NOREPLACE) != 0) {
      // These two mean the no-replace rename is not supported; any other error, such as an
      // existing target, is final.
      if (errno != EINVAL && errno != ENOSYS) return Fail();
      // link also refuses an existing target, so the fallback does not overwrite either.
      if (link(existingFileName, newFileName) != 0) return Fail();
      unlink(existingFileName);
    }
  } else if (rename(existingFileName, newFileName) != 0) {
    return Fail();
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // The new directory entry reaches the disk before we report success.
    std::string directory(newFileName);
    const size_t separator = directory.rfind('/');
    // "a/b.txt" gives "a", "/b.txt" gives "/", and "b.txt" without a separator gives the current
    // directory.
    directory = separator == std::string::npos ? "." : separator == 0 ? "/" : directory.substr(0, separator);
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail();
    const bool synced = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a directory
    close(fd);
    if (!synced) return Fail();
  }
  return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE /*module*/, LPSTR fileName, DWORD size) {
  if (fileName == nullptr || size == 0) return 0;
  char path[4096];
  // readlink writes no terminator, so the length it returns is the only mark of where the path
  // ends.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    fileName[0] = '\0';
    return 0;
  }
  // Like the platform: a path that does not fit is cut, terminated, and reported with the full size.
  if (static_cast<DWORD>(length) >= size) {
    std::memcpy(fileName, path, size - 1);
    fileName[size - 1] = '\0';
    return size;
  }
  std::memcpy(fileName, path, static_cast<size_t>(length));
  fileName[length] = '\0';
  return static_cast<DWORD>(length);
}

DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  char path[4096];
  if (getcwd(path, sizeof path) == nullptr) return 0;
  const size_t length = std::strlen(path);
  // Too small a buffer: the answer is the size needed, terminator included, and nothing is written.
  if (buffer == nullptr || length + 1 > bufferLength) return static_cast<DWORD>(length + 1);
  std::memcpy(buffer, path, length + 1);
  return static_cast<DWORD>(length);
}

void WINAPI GetSystemTime(LPSYSTEMTIME systemTime) {
  if (systemTime == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  // tm counts years from 1900 and months from 0, where SYSTEMTIME holds the full year and months
  // from 1.
  systemTime->wYear = static_cast<WORD>(utc.tm_year + 1900);
  systemTime->wMonth = static_cast<WORD>(utc.tm_mon + 1);
  systemTime->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
  systemTime->wDay = static_cast<WORD>(utc.tm_mday);
  systemTime->wHour = static_cast<WORD>(utc.tm_hour);
  systemTime->wMinute = static_cast<WORD>(utc.tm_min);
  systemTime->wSecond = static_cast<WORD>(utc.tm_sec);
  systemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

// Compares byte by byte and folds only A to Z, independent of the locale. A null string equals
// another null and sorts before any other string. The result is -1, 0 or 1.
int WINAPI lstrcmpiA(LPCSTR string1, LPCSTR string2) {
  if (string1 == nullptr || string2 == nullptr) return string1 == string2 ? 0 : string1 == nullptr ? -1 : 1;
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  const auto* a = reinterpret_cast<const unsigned char*>(string1);
  const auto* b = reinterpret_cast<const unsigned char*>(string2);
  for (;; ++a, ++b) {
    // Bytes are unsigned, so those from 0x80 up sort after ASCII. A shorter string ends in 0 and
    // sorts first: "ab" against "ABC" gives -1.
    const int diff = fold(*a) - fold(*b);
    if (diff != 0) return diff < 0 ? -1 : 1;
    if (*a == 0) return 0;
  }
}
