#include "platform/GameSearchPlaces.h"

#include <windows.h>

#include "platform/TextCodes.h"

namespace {

// A string value of the registry, only read; empty when it is not there.
std::string RegistryText(HKEY root, const wchar_t* key, const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD bytes = sizeof value - sizeof(wchar_t);
  if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS) return {};
  return Utf8FromWide(value);
}

std::string Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? Utf8FromWide(value) : std::string();
}

// Hard disks and removable ones (a Steam library on a USB disk); not network or optical drives, which
// can keep a search waiting.
std::vector<std::string> LocalDriveRoots() {
  std::vector<std::string> roots;
  wchar_t drives[512] = {};
  const DWORD length = GetLogicalDriveStringsW(511, drives);
  if (length == 0 || length > 511) return roots;
  for (const wchar_t* drive = drives; *drive != L'\0'; drive += wcslen(drive) + 1) {
    const UINT type = GetDriveTypeW(drive);
    if (type == DRIVE_FIXED || type == DRIVE_REMOVABLE) roots.push_back(Utf8FromWide(drive));
  }
  return roots;
}

}  // namespace

GameSearchPlaces GameSearchPlacesOfThisSystem() {
  std::vector<std::string> steam;
  for (std::string folder : {RegistryText(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath"),
                             RegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Valve\\Steam", L"InstallPath"),
                             RegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Valve\\Steam", L"InstallPath")}) {
    if (!folder.empty()) steam.push_back(folder);
  }
  std::vector<std::string> programs;
  for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)"}) {
    if (std::string folder = Environment(name); !folder.empty()) programs.push_back(folder);
  }
  return WindowsGameSearchPlaces(steam, LocalDriveRoots(), programs);
}
