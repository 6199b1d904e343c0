#include "util/OutputPaths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "dict/HMCStringDict.h"
#include "platform/Paths.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/WorkFileNames.h"

namespace {

// The maps a pass loads are the working files DATA1 and DATA2.
constexpr size_t kMapNameBytes = std::max(std::char_traits<char>::length(kWorkFileNames[1]),
                                          std::char_traits<char>::length(kWorkFileNames[2]));
[[maybe_unused]] constexpr size_t kLongestWorkFileBytes = [] {
  size_t longest = 0;
  for (const char* name : kWorkFileNames) longest = std::max(longest, std::char_traits<char>::length(name));
  return longest;
}();
constexpr size_t kLongestDictionaryPath = sizeof(HMCStringDict::FilePath) - 1;
[[maybe_unused]] constexpr size_t kLongestSystemPath = MAX_PATH - 1;

// What a working file's path adds to its folder's: two separators, the working folder, the file name.
constexpr size_t Beyond(size_t fileNameBytes) {
  return 1 + kWorkDirectoryNameBytes + 1 + fileNameBytes;
}

[[maybe_unused]] bool IsSeparator(char c) {
  return c == kPathSeparator || (kPathSeparator == '\\' && c == '/');
}

}  // namespace

bool IsWindowsDeviceName(std::string_view name) {
  // The system reads a name up to its first dot, blanks before that dot dropped, as the device.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
      upper == "CONOUT$") {
    return true;
  }
  return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
         upper[3] >= '1' && upper[3] <= '9';
}

bool EndsInBlankOrDot(std::string_view name) {
  return !name.empty() && (name.back() == ' ' || name.back() == '.');
}

std::string RefusedOutputName(const std::string& path) {
#ifdef _WIN32
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view name = std::string_view(path).substr(start, end - start);
    const bool drive = start == 0 && name.size() == 2 && name[1] == ':';
    if (name != "." && name != ".." && !drive && !name.empty() &&
        (IsWindowsDeviceName(name) || EndsInBlankOrDot(name))) {
      return std::string(name);
    }
    start = end + 1;
  }
  return {};
#else
  (void)path;
  return {};
#endif
}

std::optional<FolderPathLimit> BuildFolderTooLong(const std::string& directory) {
  const size_t bytes = kLongestDictionaryPath - Beyond(kMapNameBytes);
  bool fits = directory.size() <= bytes;
#ifdef _WIN32
  // The system's limit holds for the whole path, a relative one completed from the current folder.
  const size_t units = kLongestSystemPath - Beyond(kLongestWorkFileBytes);
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(FileSystemPath(directory), error);
  fits = fits && (error ? FileSystemPath(directory) : absolute).wstring().size() <= units;
#else
  const size_t units = bytes;  // the system takes paths far longer than the dictionary does
#endif
  if (fits) return std::nullopt;
  return FolderPathLimit{.characters = static_cast<uint32_t>(std::min(bytes, units)),
                         .chineseCharacters = static_cast<uint32_t>(std::min(bytes / 3, units))};
}
