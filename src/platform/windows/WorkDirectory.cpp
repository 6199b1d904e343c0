// Working directories on Windows: a build keeps a marker file open without FILE_SHARE_DELETE, so
// nobody can delete it while the build lives; the system closes the handle when the process ends.
#include "platform/WorkDirectory.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr char kMarkerName[] = ".live";

PathKind Classify(const WIN32_FILE_ATTRIBUTE_DATA& data, uint64_t* size) {
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::kSymlink;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kDirectory;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return PathKind::kOther;
  if (size != nullptr) *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return PathKind::kRegular;
}

class WindowsWorkDirectory final : public LiveWorkDirectory {
 public:
  WindowsWorkDirectory(std::string path, HANDLE marker) : path_(std::move(path)), marker_(marker) {}
  ~WindowsWorkDirectory() override {
    CloseHandle(marker_);
    DeleteFileA((path_ + "\\" + kMarkerName).c_str());
  }
  const std::string& path() const override { return path_; }

 private:
  std::string path_;
  HANDLE marker_;
};

void RemoveNamedFiles(const std::string& directory, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const std::string path = directory + "\\" + names[i];
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  }
}

}  // namespace

PathKind KindOfPath(const char* path, uint64_t* size) {
  if (size != nullptr) *size = 0;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path == nullptr || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return PathKind::kMissing;
  return Classify(data, size);
}

PathKind KindOfTarget(const char* path, uint64_t* size) {
  if (size != nullptr) *size = 0;
  if (path == nullptr) return PathKind::kMissing;
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return PathKind::kMissing;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  if (!known) return PathKind::kMissing;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kDirectory;
  if (type != FILE_TYPE_DISK) return PathKind::kOther;
  if (size != nullptr) *size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return PathKind::kRegular;
}

std::unique_ptr<LiveWorkDirectory> CreateLiveWorkDirectory(const std::string& parent, DWORD* error) {
  std::random_device seed;
  std::mt19937 random(seed());
  DWORD lastError = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    std::string path = parent + "\\" + kWorkDirectoryPrefix + suffix;
    if (!CreateDirectoryA(path.c_str(), nullptr)) {
      lastError = GetLastError();
      if (lastError == ERROR_ALREADY_EXISTS) continue;
      break;
    }
    // Another build's clean-up may remove the empty directory before the marker exists: then the
    // marker cannot be made, and another name is tried.
    HANDLE marker = CreateFileA((path + "\\" + kMarkerName).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                                nullptr);
    if (marker != INVALID_HANDLE_VALUE) return std::make_unique<WindowsWorkDirectory>(std::move(path), marker);
    lastError = GetLastError();
    RemoveDirectoryA(path.c_str());
  }
  if (error != nullptr) *error = lastError;
  return nullptr;
}

void RemoveWorkDirectory(const std::string& directory, const char* const* names, size_t count) {
  if (KindOfPath(directory.c_str()) != PathKind::kDirectory) return;
  RemoveNamedFiles(directory, names, count);
  RemoveDirectoryA(directory.c_str());
}

void RemoveDeadWorkDirectories(const std::string& parent, const char* const* names, size_t count) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((parent + "\\" + kWorkDirectoryPrefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      continue;
    }
    const std::string directory = parent + "\\" + found.cFileName;
    const std::string marker = directory + "\\" + kMarkerName;
    // A live build's marker cannot be deleted; a dead build's can, or is not there at all.
    if (!DeleteFileA(marker.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) continue;
    RemoveNamedFiles(directory, names, count);
    RemoveDirectoryA(directory.c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}
