// Working directories on POSIX: a build holds flock() on its directory, which the kernel drops when
// the process ends; process ids are never trusted, since they are reused.
#include "platform/WorkDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

PathKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return PathKind::kRegular;
  if (S_ISDIR(info.st_mode)) return PathKind::kDirectory;
  if (S_ISLNK(info.st_mode)) return PathKind::kSymlink;
  return PathKind::kOther;
}

// Any failed stat counts as missing, and whyMissing tells the reason. On entry errno must still be
// that of the stat; the thread's last error changes only if whyMissing is given. The size stays 0
// for anything but a regular file.
PathKind Classify(int result, const struct stat& info, uint64_t* size, DWORD* whyMissing) {
  if (size != nullptr) *size = 0;
  if (result != 0) {
    if (whyMissing != nullptr) {
      SetLastErrorFromErrno();
      *whyMissing = GetLastError();
    }
    return PathKind::kMissing;
  }
  const PathKind kind = KindOf(info);
  if (size != nullptr && kind == PathKind::kRegular) *size = static_cast<uint64_t>(info.st_size);
  return kind;
}

class PosixWorkDirectory final : public LiveWorkDirectory {
 public:
  PosixWorkDirectory(std::string path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}
  // Closing the descriptor drops the lock but leaves the directory on disk, where a clean-up may
  // then take it.
  ~PosixWorkDirectory() override { close(lockFd_); }
  const std::string& path() const override { return path_; }

 private:
  std::string path_;
  int lockFd_;
};

// The directory's descriptor with an exclusive lock, or -1. Links are not followed.
int LockDirectory(int parentFd, const char* name) {
  const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  // flock belongs to the open descriptor, not to the process, so a directory this process already
  // holds is refused too; LOCK_NB makes that a failure at once, not a wait.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the locked descriptor is still the directory that carries `name` in parent.
bool StillNamed(int parentFd, const char* name, int fd) {
  // Between openat and flock another process may remove the directory, and the lock would then sit
  // on one that has lost its name. Device and inode together tell.
  struct stat byName {};
  struct stat byFd {};
  return fstatat(parentFd, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &byFd) == 0 &&
         byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

void RemoveNamedEntries(int directoryFd, const char* const* names, size_t count) {
  // With flag 0 unlinkat removes no directories; a name that is missing is passed over.
  for (size_t i = 0; i < count; ++i) unlinkat(directoryFd, names[i], 0);
}

}  // namespace

PathKind KindOfPath(const char* path, uint64_t* size, DWORD* whyMissing) {
  struct stat info {};
  // A null path makes no system call, so ENOENT is set first, or an old errno would be reported.
  errno = ENOENT;
  return Classify(path == nullptr ? -1 : lstat(path, &info), info, size, whyMissing);
}

PathKind KindOfTarget(const char* path, uint64_t* size, DWORD* whyMissing) {
  struct stat info {};
  errno = ENOENT;
  // Follows links, so a dangling link is missing here but kSymlink in KindOfPath.
  return Classify(path == nullptr ? -1 : stat(path, &info), info, size, whyMissing);
}

std::string FinalLinkTarget(const char* path, DWORD* error) {
  char* resolved = path != nullptr ? realpath(path, nullptr) : nullptr;
  if (resolved == nullptr) {
    if (path == nullptr) errno = ENOENT;
    SetLastErrorFromErrno();
    if (error != nullptr) *error = GetLastError();
    return {};
  }
  std::string target(resolved);
  std::free(resolved);
  return target;
}

std::unique_ptr<LiveWorkDirectory> CreateLiveWorkDirectory(const std::string& parent, DWORD* error) {
  std::string pattern = parent + "/" + kWorkDirectoryPrefix + std::string(kWorkDirectoryUniqueBytes, 'X');
  // A clean-up by another build may take a directory in the moment between its making and its
  // locking; then make another.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // mkdtemp writes over the X's, so each attempt needs a fresh copy of the pattern.
    std::string path = pattern;
    if (mkdtemp(path.data()) == nullptr) {
      SetLastErrorFromErrno();
      if (error != nullptr) *error = GetLastError();
      return nullptr;
    }
    // Skips the parent and its slash: with "/tmp" the name starts at index 5.
    const std::string name = path.substr(parent.size() + 1);
    const int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
      SetLastErrorFromErrno();
      if (error != nullptr) *error = GetLastError();
      // Comes after the error is recorded, since rmdir may change errno.
      rmdir(path.c_str());
      return nullptr;
    }
    const int fd = LockDirectory(parentFd, name.c_str());
    const bool ours = fd >= 0 && StillNamed(parentFd, name.c_str(), fd);
    close(parentFd);
    if (ours) return std::make_unique<PosixWorkDirectory>(std::move(path), fd);
    if (fd >= 0) close(fd);
  }
  if (error != nullptr) *error = ERROR_SHARING_VIOLATION;
  return nullptr;
}

void RemoveWorkDirectory(const std::string& directory, const char* const* names, size_t count) {
  // Takes no lock, so a directory still held is emptied as well; the caller must be done with it.
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  RemoveNamedEntries(fd, names, count);
  close(fd);
  // Works only on an empty directory, so a file not listed in names keeps it.
  rmdir(directory.c_str());
}

void RemoveDeadWorkDirectories(const std::string& parent, const char* const* names, size_t count) {
  const int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return;
  // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
  // parentFd stays usable for the calls below.
  DIR* listing = fdopendir(dup(parentFd));
  if (listing == nullptr) {
    close(parentFd);
    return;
  }
  const size_t prefixLength = std::strlen(kWorkDirectoryPrefix);
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, kWorkDirectoryPrefix, prefixLength) != 0) continue;
    const int fd = LockDirectory(parentFd, entry->d_name);
    if (fd < 0) continue;  // live, or not a directory of ours
    // The lock is kept until after the removal, so a build that has just made this directory fails
    // to lock it and makes another.
    if (StillNamed(parentFd, entry->d_name, fd)) {
      RemoveNamedEntries(fd, names, count);
      unlinkat(parentFd, entry->d_name, AT_REMOVEDIR);
    }
    close(fd);  // the lock goes with it
  }
  closedir(listing);
  close(parentFd);
}
