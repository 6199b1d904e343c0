#include "util/MakeDirectories.h"

#include <vector>

#include "platform/Paths.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"

namespace {

bool IsSeparator(char c) {
  return c == kPathSeparator || (kPathSeparator == '\\' && c == '/');
}

// The path without separators at its end, except one that is the whole root ("/", "C:\").
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == ':'))
    path.pop_back();
  return path;
}

// The folder that holds `path`, or empty at a root (or for a relative name of one part).
std::string Parent(const std::string& path) {
  size_t cut = path.size();
  while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
  if (cut == 0) return {};
  std::string parent = WithoutTrailingSeparators(path.substr(0, cut));
  return parent == path ? std::string() : parent;
}

}  // namespace

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  // The missing folders, deepest first, up to the first one that exists.
  std::vector<std::string> missing;
  for (std::string folder = WithoutTrailingSeparators(path); !folder.empty(); folder = Parent(folder)) {
    if (KindOfTarget(folder.c_str()) != PathKind::kMissing) break;
    missing.push_back(folder);
  }
  if (missing.empty() && KindOfTarget(path.c_str()) != PathKind::kDirectory) {
    // What making a folder where a file is gives: the name is taken.
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  std::vector<std::string> made;
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (CreateDirectoryA(folder->c_str(), nullptr)) {
      made.push_back(*folder);
      continue;
    }
    const DWORD reason = GetLastError();  // before the look below sets its own
    if (KindOfTarget(folder->c_str()) != PathKind::kDirectory) {
      // Someone else may have made it meanwhile; anything else is a failure, undone.
      for (auto undo = made.rbegin(); undo != made.rend(); ++undo) RemoveDirectoryA(undo->c_str());
      SetLastError(reason);
      return false;
    }
  }
  return KindOfTarget(path.c_str()) == PathKind::kDirectory;
}
