/*
 * Checks that files are replaced or created through a working directory that is gone afterwards,
 * by comparing the full list of names in the folder with the expected one. Leftovers of an
 * interrupted run are laid out by hand before a replacement, to see which are removed and which
 * stay. On systems other than Windows the permission bits of the replaced file are compared too.
 */
#include "util/FileReplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/FileMarks.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileReplace, WritesThroughAWorkingDirectoryAndLeavesNothingBeside) {
  TempDir dir;
  const std::string target = dir.file("picture.png");
  DWORD error = 0;
  ASSERT_TRUE(ReplaceFileWith(target, "first", 5, &error)) << error;
  ASSERT_TRUE(ReplaceFileWith(target, "second", 6, &error)) << error;
  EXPECT_EQ(ReadWholeFile(target), "second");
  // Unlike ReplaceFileWith, this call refuses a target that exists and leaves its contents alone.
  EXPECT_FALSE(CreateFileWith(target, "third", 5, &error));
  EXPECT_TRUE(error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) << error;
  EXPECT_EQ(ReadWholeFile(target), "second");
  ASSERT_TRUE(CreateFileWith(dir.file("kept.orig"), "kept", 4, &error)) << error;
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"kept.orig", "picture.png"}));
}

// A killed run leaves its working directory; the next replacement there removes it, and only what a run
// of ours creates: a user's file, even one named like ours, stays.
TEST(FileReplace, RemovesWhatADeadRunLeftAndNothingOfTheUsers) {
  TempDir dir;
  const std::string dead = dir.file(".velmora-build-dead01");
  fs::create_directory(dead);
  WriteWholeFile(dead + "/NEW", std::string(1000, 'x'));
  WriteWholeFile(dead + "/DATA1", "partial");
  // Holds a leftover beside a user's file: NEW must go, while notes.txt stays and keeps the
  // directory with it.
  const std::string crowded = dir.file(".velmora-build-dead02");
  fs::create_directory(crowded);
  WriteWholeFile(crowded + "/NEW", "partial");
  WriteWholeFile(crowded + "/notes.txt", "the user's");
  WriteWholeFile(dir.file(".velmora-build-file"), "the user's, not a directory");
  WriteWholeFile(dir.file("F_FONTJ.vlm.new-0badf00d"), "the user's");
  DWORD error = 0;
  ASSERT_TRUE(ReplaceFileWith(dir.file("F_FONTJ.vlm"), "font", 4, &error)) << error;
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{".velmora-build-dead02", ".velmora-build-file", "F_FONTJ.vlm",
                                                         "F_FONTJ.vlm.new-0badf00d"}));
  EXPECT_EQ(Names(crowded), (std::vector<std::string>{"notes.txt"}));
}

#ifndef _WIN32
// A replaced file keeps its permission bits, a read-only one included.
TEST(FileReplace, TheReplacedFilesPermissionsStay) {
  TempDir dir;
  const std::string target = dir.file("F_FONTJ.vlm");
  for (const mode_t mode : {0444, 0640, 0600, 0664}) {
    SCOPED_TRACE(mode);
    WriteWholeFile(target, "before");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    DWORD error = 0;
    ASSERT_TRUE(ReplaceFileWith(target, "after", 5, &error)) << error;
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // st_mode also carries the file type; the mask leaves the permission bits and the set-ID and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(ReadWholeFile(target), "after");
    // Makes the file writable again, since WriteWholeFile opens the same target in the next round,
    // after 0444 too.
    chmod(target.c_str(), 0644);
  }
}
#endif

}  // namespace
