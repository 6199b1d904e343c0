#include <cstring>

#include "fontbuild/FontBuild.h"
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

bool BuildFilePath(char* out, const char* fileName) {
  std::memset(out, 0, MAX_PATH);
  const size_t nameLength = std::strlen(fileName);
  size_t directoryEnd;  // where the file name goes
  if (g_buildDirectory[0] == '\0') {
    const DWORD length = GetModuleFileNameA(nullptr, out, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    // The last separator, searched from the end down to the second byte.
    size_t at = length - 1;
    while (at >= 1 && out[at] != kPathSeparator) --at;
    if (at < 1) return false;
    directoryEnd = at + 1;
  } else {
    const size_t length = std::strlen(g_buildDirectory);
    std::memcpy(out, g_buildDirectory, length);
    directoryEnd = length;
    if (out[length - 1] != kPathSeparator) out[directoryEnd++] = kPathSeparator;
  }
  if (directoryEnd + nameLength >= MAX_PATH) {
    std::memset(out, 0, MAX_PATH);
    return false;
  }
  std::memcpy(out + directoryEnd, fileName, nameLength + 1);
  return true;
}
