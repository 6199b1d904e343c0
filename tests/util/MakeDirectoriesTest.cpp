#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Paths.h"
#include "platform/Win32.h"
#include "util/MakeDirectories.h"

namespace {

// The names in a folder as the system lists them, in UTF-8.
std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(directory))) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Join(const std::string& a, const std::string& b) {
  return a + kPathSeparator + b;
}

TEST(MakeDirectories, MakesEveryMissingFolderUnderItsRealName) {
  TempDir dir;
  const std::string outer = dir.file("中文 目录");
  const std::string inner = Join(outer, "新 文件夹");
  ASSERT_TRUE(MakeDirectories(inner));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"中文 目录"});
  EXPECT_EQ(Names(outer), std::vector<std::string>{"新 文件夹"});
  EXPECT_TRUE(MakeDirectories(inner)) << "a folder that is there already";
  EXPECT_TRUE(MakeDirectories(inner + kPathSeparator)) << "a separator at the end";
  EXPECT_TRUE(MakeDirectories(Join(inner, "again") + kPathSeparator + kPathSeparator));
  EXPECT_EQ(Names(inner), std::vector<std::string>{"again"});
}

TEST(MakeDirectories, AFolderThatCannotBeMadeLeavesNothingBehind) {
  TempDir dir;
  WriteWholeFile(dir.file("file"), "x");
  // A name longer than any file system takes, below two folders that could be made.
  const std::string tooLong(300, 'x');
  // Each with the reason the caller shows: the system's, or that the name is taken.
  const std::vector<std::pair<std::string, DWORD>> refused = {
      {Join(Join(dir.file("a"), "b"), tooLong), 0},
      {Join(dir.file("file"), "below a file"), 0},
      {dir.file("file"), ERROR_ALREADY_EXISTS},
  };
  for (const auto& [path, reason] : refused) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(MakeDirectories(path)) << path;
    const DWORD error = GetLastError();
    EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS)) << path;
    if (reason != 0) {
      EXPECT_EQ(error, reason) << path;
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"file"}) << path;
  }
  EXPECT_FALSE(MakeDirectories(""));
}

}  // namespace
