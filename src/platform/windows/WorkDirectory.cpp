// Working directories on Windows: a build keeps a marker file open without FILE_SHARE_DELETE, so
// nobody can delete it while the build lives; the system closes the handle when the process ends.
#include "platform/WorkDirectory.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "platform/TextCodes.h"

namespace {

constexpr char kMarkerName[] = ".live";

// The reparse test comes first because a link to a directory carries the directory attribute too
// and would otherwise be classed as a directory. Only a regular file writes the size: a high half
// of 1 and a low half of 5 give 4294967301.
PathKind Classify(const WIN32_FILE_ATTRIBUTE_DATA& data, uint64_t* size) {
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::kSymlink;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kDirectory;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return PathKind::kOther;
  if (size != nullptr) *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return PathKind::kRegular;
}

// Owns the open marker handle: while the object exists, RemoveDeadWorkDirectories in another
// process fails to delete the marker and passes the directory over.
class WindowsWorkDirectory final : public LiveWorkDirectory {
 public:
  WindowsWorkDirectory(std::string path, HANDLE marker) : path_(std::move(path)), marker_(marker) {}
  ~WindowsWorkDirectory() override {
    // The handle itself blocks deletion of the marker, so it is closed first. The directory stays;
    // RemoveWorkDirectory is what removes it.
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
    // A read-only file cannot be deleted, so its attributes are reset first. Failures are ignored,
    // so an absent name does not keep the others from being removed.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  }
}

// Reports the thread's last error, so a caller must let no other failing call come between. With
// no error set it gives ERROR_FILE_NOT_FOUND, so that a missing path still carries a reason.
PathKind Missing(DWORD* whyMissing) {
  if (whyMissing != nullptr)
    *whyMissing = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_FILE_NOT_FOUND;
  return PathKind::kMissing;
}

// The target of a path opened for no access (a link followed); INVALID_HANDLE_VALUE with the last error.
HANDLE OpenTarget(const char* path) {
  // An access of 0 is enough to query attributes, type and final name. Without
  // FILE_FLAG_BACKUP_SEMANTICS the call would fail on directories.
  return CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

PathKind KindOfPath(const char* path, uint64_t* size, DWORD* whyMissing) {
  if (size != nullptr) *size = 0;
  // A null path makes no system call, so the reason it reports is set beforehand.
  SetLastError(ERROR_FILE_NOT_FOUND);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path == nullptr || !GetFileAttributesExA(path, GetFileExInfoStandard, &data))
    return Missing(whyMissing);
  return Classify(data, size);
}

PathKind KindOfTarget(const char* path, uint64_t* size, DWORD* whyMissing) {
  if (size != nullptr) *size = 0;
  SetLastError(ERROR_FILE_NOT_FOUND);
  if (path == nullptr) return Missing(whyMissing);
  HANDLE file = OpenTarget(path);
  if (file == INVALID_HANDLE_VALUE) return Missing(whyMissing);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  if (!known) return Missing(whyMissing);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kDirectory;
  if (type != FILE_TYPE_DISK) return PathKind::kOther;
  if (size != nullptr) *size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return PathKind::kRegular;
}

std::string FinalLinkTarget(const char* path, DWORD* error) {
  HANDLE file = path != nullptr ? OpenTarget(path) : INVALID_HANDLE_VALUE;
  std::wstring wide(MAX_PATH, L'\0');
  DWORD length = 0;
  if (file != INVALID_HANDLE_VALUE) {
    length =
        GetFinalPathNameByHandleW(file, wide.data(), static_cast<DWORD>(wide.size()), FILE_NAME_NORMALIZED);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, terminator included. A length that reaches the buffer's size therefore means too
    // small, and one retry follows with enough room.
    if (length >= wide.size()) {
      wide.resize(length + 1);
      length =
          GetFinalPathNameByHandleW(file, wide.data(), static_cast<DWORD>(wide.size()), FILE_NAME_NORMALIZED);
    }
  }
  // Read before CloseHandle, which could replace it.
  const DWORD reason = path == nullptr ? ERROR_FILE_NOT_FOUND : GetLastError();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (length == 0 || length >= wide.size()) {
    if (error != nullptr) *error = reason != ERROR_SUCCESS ? reason : ERROR_FILE_NOT_FOUND;
    return {};
  }
  wide.resize(length);
  // The system answers in its long form, \\?\C:\… or \\?\UNC\server\…; the rest of the tool speaks the short
  // one.
  if (wide.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    // Tested before the shorter prefix, which this one also starts with. Dropping eight characters
    // and putting two backslashes back turns \\?\UNC\server\share into \\server\share.
    wide = L"\\\\" + wide.substr(8);
  } else if (wide.rfind(L"\\\\?\\", 0) == 0) {
    wide = wide.substr(4);
  }
  return Utf8FromWide(wide);
}

std::unique_ptr<LiveWorkDirectory> CreateLiveWorkDirectory(const std::string& parent, DWORD* error) {
  std::random_device seed;
  std::mt19937 random(seed());
  DWORD lastError = ERROR_ALREADY_EXISTS;
  // Only a name already taken or a marker that cannot be made leads to another try; a different
  // directory error, such as a missing parent, would come back with each name, so it ends the
  // loop.
  for (int attempt = 0; attempt < 16; ++attempt) {
    static_assert(kWorkDirectoryUniqueBytes == 8, "eight hex digits");
    char suffix[kWorkDirectoryUniqueBytes + 1];
    // Pads with zeros to eight digits: 0x1a2b becomes 00001a2b.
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
    // Saved before RemoveDirectoryA can change it.
    lastError = GetLastError();
    RemoveDirectoryA(path.c_str());
  }
  if (error != nullptr) *error = lastError;
  return nullptr;
}

void RemoveWorkDirectory(const std::string& directory, const char* const* names, size_t count) {
  // A link is classed as kSymlink and refused, so the files behind it are not touched.
  if (KindOfPath(directory.c_str()) != PathKind::kDirectory) return;
  RemoveNamedFiles(directory, names, count);
  // Succeeds only on an empty directory, so a file not in names, or a marker still held open,
  // keeps it in place.
  RemoveDirectoryA(directory.c_str());
}

void RemoveDeadWorkDirectories(const std::string& parent, const char* const* names, size_t count) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((parent + "\\" + kWorkDirectoryPrefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // In a do-while loop this still runs FindNextFileA, so the search moves on.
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
