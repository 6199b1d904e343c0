#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "TempDir.h"
#include "fontbuild/BuildFixture.h"

namespace fs = std::filesystem;

// Everything a directory holds, one level down too: names with their kinds and file contents.
inline std::map<std::string, std::string> Snapshot(const std::string& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = fs::relative(entry.path(), directory).string();
    if (entry.is_symlink()) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "directory";
    } else if (entry.is_regular_file()) {
      entries[name] = ReadWholeFile(entry.path().string());
    } else {
      entries[name] = "special file";
    }
  }
  return entries;
}

// A directory with an earlier font and files of the user's own whose names a build also uses.
struct UsedDirectory {
  explicit UsedDirectory(BuildFixture& build) {
    WriteWholeFile(build.FontPath(), "an earlier font file");
    WriteWholeFile(build.dir.file("DATA1"), "the user's own DATA1");
    WriteWholeFile(build.dir.file("victim.txt"), "a file a link points at");
#ifndef _WIN32
    fs::create_symlink("victim.txt", build.dir.file("DATA2"));
#endif
    fs::create_directory(build.dir.file(".velmora-build-mine"));
    WriteWholeFile(build.dir.file(".velmora-build-mine/notes.txt"), "the user's notes");
  }
};
