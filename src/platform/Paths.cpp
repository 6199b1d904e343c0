/*
 * Answers questions about paths in two ways: from the spelling alone, or by asking the system
 * about the files. Splitting off a folder, building a comparison key and spotting a network path
 * work on the string, so the path need not exist. Only the same-file test reaches the file system.
 * No state is kept between calls.
 */
#include "platform/Paths.h"

#ifdef _WIN32
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#else
#include <sys/stat.h>
#endif

std::string FolderOfPath(const std::string& path) {
#ifdef _WIN32
  const size_t separator = path.find_last_of("\\/");
#else
  const size_t separator = path.rfind(kPathSeparator);
#endif
  if (separator == std::string::npos) return ".";
  // A separator at 0 is the root itself and is kept: "/a" gives "/", while "/a/b" gives "/a".
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

std::string PathForDisplay(const char* path) { return path != nullptr ? path : std::string(); }

std::filesystem::path FileSystemPath(const std::string& utf8) {
  // The char8_t string makes the library read the bytes as UTF-8; a plain std::string would go
  // through the narrow encoding on Windows.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathComparisonKey(const std::string& utf8) {
#ifdef _WIN32
  std::wstring wide = WideFromUtf8(utf8);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  while (wide.size() > 1 && wide.back() == L'\\' && wide[wide.size() - 2] != L':') wide.pop_back();
  if (!wide.empty()) {
    std::wstring upper(wide.size(), L'\0');
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                                     upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    // A failed mapping returns 0, and the key then keeps its letters' case.
    if (length == static_cast<int>(upper.size())) wide = std::move(upper);
  }
  return Utf8FromWide(wide);
#else
  return utf8;
#endif
}

bool IsNetworkOrDevicePath(const std::string& path) {
#ifdef _WIN32
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  return path.size() >= 2 && separator(path[0]) && separator(path[1]);
#else
  (void)path;
  return false;
#endif
}

#ifdef _WIN32
namespace {

// The volume and the file's index on it identify a file; the C library's stat has no file index here.
bool FileIdentity(const char* path, BY_HANDLE_FILE_INFORMATION* info) {
  // Access 0 asks only for metadata, and backup semantics let a directory be opened too.
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool IsSameFile(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return FileIdentity(a, &first) && FileIdentity(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}
#else
bool IsSameFile(const char* a, const char* b) {
  struct stat first {};
  struct stat second {};
  // Inode numbers are unique only within one device, so both must match; a failed stat gives
  // false.
  return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}
#endif
