#include "util/FileReplace.h"

#include <cstdio>
#include <random>

namespace {

// Writes a new file beside path, flushes it, and renames it to path with moveFlags.
bool WriteBesideThenMove(const std::string& path, const void* data, uint32_t size, DWORD moveFlags, DWORD* error) {
  std::random_device seed;
  std::mt19937 random(seed());
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string temporary;
  for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".new-%08x", static_cast<unsigned>(random()));
    temporary = path + suffix;
    file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return false;
  }
  DWORD written = 0;
  bool done = WriteFile(file, data, size, &written, nullptr) && written == size && FlushFileBuffers(file);
  *error = done ? ERROR_SUCCESS : GetLastError();
  if (!CloseHandle(file) && done) {
    *error = GetLastError();
    done = false;
  }
  if (done && !MoveFileExA(temporary.c_str(), path.c_str(), moveFlags)) {
    *error = GetLastError();
    done = false;
  }
  if (!done) DeleteFileA(temporary.c_str());
  return done;
}

}  // namespace

bool ReplaceFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error) {
  return WriteBesideThenMove(path, data, size, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, error);
}

bool CreateFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error) {
  return WriteBesideThenMove(path, data, size, MOVEFILE_WRITE_THROUGH, error);
}
