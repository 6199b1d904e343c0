#include "app/BuildDirectory.h"

#include <cstring>

#include "platform/Win32.h"

namespace {

// Empty: the executable's own directory.
char g_buildDirectory[MAX_PATH] = {};

}  // namespace

bool SetBuildDirectory(const char* directory) {
  if (directory == nullptr || directory[0] == '\0') {
    g_buildDirectory[0] = '\0';
    return true;
  }
  size_t length = std::strlen(directory);
  if (length >= MAX_PATH) return false;
  // One trailing separator is dropped unless it is the whole path (the root).
  if (length > 1 && directory[length - 1] == kPathSeparator) --length;
  std::memcpy(g_buildDirectory, directory, length);
  g_buildDirectory[length] = '\0';
  return true;
}

bool WindowBuildDirectory(std::string* directory) {
  if (g_buildDirectory[0] != '\0') {
    *directory = g_buildDirectory;
    return true;
  }
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  // The last separator, searched from the end down to the second byte.
  size_t at = length - 1;
  while (at >= 1 && path[at] != kPathSeparator) --at;
  if (at < 1) return false;
  directory->assign(path, at);
  return true;
}

bool BuildFilePath(char* out, const char* fileName) {
  std::memset(out, 0, MAX_PATH);
  std::string directory;
  if (!WindowBuildDirectory(&directory)) return false;
  const std::string path = directory + kPathSeparator + fileName;
  if (path.size() >= MAX_PATH) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}
