// The file operations the core calls by their A names, for paths held as UTF-8: each converts the path
// to UTF-16 and calls the W function, so a path works whatever the system's ANSI code page.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/TextCodes.h"
#include "platform/Win32.h"

namespace {

std::wstring Wide(LPCSTR path) {
  return WideFromUtf8(path != nullptr ? path : "");
}

// Copies UTF-8 into a narrow buffer of `size` bytes with its terminator, as the A functions do:
// the length copied, or the size needed (terminator included) when the buffer is too small.
DWORD CopyOut(const std::string& utf8, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || utf8.size() >= size) return static_cast<DWORD>(utf8.size() + 1);
  std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
  return static_cast<DWORD>(utf8.size());
}

// A found entry in the narrow record; false when its name does not fit there as UTF-8.
bool Narrow(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* narrow) {
  const std::string name = Utf8FromWide(wide.cFileName);
  if (name.size() >= sizeof narrow->cFileName) return false;
  narrow->dwFileAttributes = wide.dwFileAttributes;
  narrow->ftCreationTime = wide.ftCreationTime;
  narrow->ftLastAccessTime = wide.ftLastAccessTime;
  narrow->ftLastWriteTime = wide.ftLastWriteTime;
  narrow->nFileSizeHigh = wide.nFileSizeHigh;
  narrow->nFileSizeLow = wide.nFileSizeLow;
  narrow->dwReserved0 = wide.dwReserved0;
  narrow->dwReserved1 = wide.dwReserved1;
  std::memcpy(narrow->cFileName, name.c_str(), name.size() + 1);
  narrow->cAlternateFileName[0] = '\0';
  return true;
}

// The next entry whose name the narrow record holds (a name of more than MAX_PATH UTF-8 bytes is passed
// over: nobody could name it back through a narrow call).
BOOL NextNarrow(HANDLE search, WIN32_FIND_DATAW* wide, WIN32_FIND_DATAA* narrow) {
  while (FindNextFileW(search, wide)) {
    if (Narrow(*wide, narrow)) return TRUE;
  }
  return FALSE;
}

}  // namespace

HANDLE WINAPI Utf8CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE templateFile) {
  return CreateFileW(Wide(path).c_str(), access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI Utf8CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
  return CreateDirectoryW(Wide(path).c_str(), security);
}

BOOL WINAPI Utf8RemoveDirectoryA(LPCSTR path) {
  return RemoveDirectoryW(Wide(path).c_str());
}

BOOL WINAPI Utf8DeleteFileA(LPCSTR path) {
  return DeleteFileW(Wide(path).c_str());
}

BOOL WINAPI Utf8MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  return MoveFileExW(Wide(from).c_str(), to != nullptr ? Wide(to).c_str() : nullptr, flags);
}

BOOL WINAPI Utf8SetFileAttributesA(LPCSTR path, DWORD attributes) {
  return SetFileAttributesW(Wide(path).c_str(), attributes);
}

DWORD WINAPI Utf8GetFileAttributesA(LPCSTR path) {
  return GetFileAttributesW(Wide(path).c_str());
}

BOOL WINAPI Utf8GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  return GetFileAttributesExW(Wide(path).c_str(), level, info);
}

HANDLE WINAPI Utf8FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
  WIN32_FIND_DATAW wide{};
  HANDLE search = FindFirstFileW(Wide(pattern).c_str(), &wide);
  if (search == INVALID_HANDLE_VALUE || Narrow(wide, found) || NextNarrow(search, &wide, found))
    return search;
  FindClose(search);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

BOOL WINAPI Utf8FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA found) {
  WIN32_FIND_DATAW wide{};
  return NextNarrow(search, &wide, found);
}

DWORD WINAPI Utf8GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size) {
  std::wstring wide(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, wide.data(), static_cast<DWORD>(wide.size()));
    if (length == 0) return 0;
    if (length < wide.size()) {
      wide.resize(length);
      break;
    }
    wide.resize(wide.size() * 2);
  }
  const std::string utf8 = Utf8FromWide(wide);
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // As the A function does: a name that does not fit is cut (and terminated) and the size is returned.
  if (utf8.size() >= size) {
    std::memcpy(path, utf8.data(), size - 1);
    path[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return CopyOut(utf8, path, size);
}

DWORD WINAPI Utf8GetCurrentDirectoryA(DWORD size, LPSTR path) {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return 0;
  std::wstring wide(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, wide.data());
  if (length == 0 || length >= needed) return 0;
  wide.resize(length);
  return CopyOut(Utf8FromWide(wide), path, size);
}

int WINAPI Utf8AddFontResourceExA(LPCSTR path, DWORD flags, PVOID reserved) {
  return AddFontResourceExW(Wide(path).c_str(), flags, reserved);
}

BOOL WINAPI Utf8RemoveFontResourceExA(LPCSTR path, DWORD flags, PVOID reserved) {
  return RemoveFontResourceExW(Wide(path).c_str(), flags, reserved);
}
