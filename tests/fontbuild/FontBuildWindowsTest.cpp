// What only Windows lets a test set up: a game font file another program holds open without sharing
// (as the running game does), and the file's attributes.
#include <gtest/gtest.h>

#include <string>

#include "fontbuild/BuildFixture.h"
#include "fontbuild/GameFolder.h"

namespace {

// The game's own font file: the carried one with a mark in a half-width cell, which no build redraws.
std::string GamesOwnFontFile() {
  std::string game(CarriedData(kFontFileResource));
  game[15668] = 'Z';
  return game;
}

struct HeldCase {
  const char* name;
  bool originalKept;  // a later install: F_FONTJ.vlm.orig is there already
  DWORD attributes;
};

TEST(FontBuildJob, AGameFileHeldOpenKeepsItsAttributesAndTheWordToCloseTheGame) {
  const std::string game = GamesOwnFontFile();
  // Writing the mark at a fixed offset does not change the length, so this pins the size of the
  // carried file itself.
  ASSERT_EQ(game.size(), 20113468u);
  // A first and a later install, each with and without the read-only attribute.
  const HeldCase cases[] = {
      {"first install", false, FILE_ATTRIBUTE_ARCHIVE},
      {"first install, read-only", false, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
      {"later install", true, FILE_ATTRIBUTE_ARCHIVE},
      {"later install, read-only", true, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFixture build;
    const std::string fontFile = build.FontPath();
    WriteWholeFile(fontFile, game);
    // The kept original equals the game file, so the folder holds the game's own font with its
    // original already saved.
    if (c.originalKept) WriteWholeFile(OriginalFilePathIn(build.dir.path()), game);
    ASSERT_TRUE(SetFileAttributesA(fontFile.c_str(), c.attributes));
    // Read back from the system, so the later comparison is with what it reports, not with what
    // was asked for.
    const DWORD before = GetFileAttributesA(fontFile.c_str());
    build.request.original = FontBuildRequest::Original::kRequire;

    // Share mode 0 makes other attempts to open the file for reading, writing or deleting fail
    // with a sharing violation while the handle is open. It has to be closed before the checks
    // below read the file.
    HANDLE held = CreateFileA(fontFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const FontBuildReport report = BuildFont(build.request);
    CloseHandle(held);

    EXPECT_FALSE(report.succeeded);
    // The checks below take the last failure, which needs the list to hold at least one.
    ASSERT_FALSE(report.failures.empty());
    EXPECT_NE(DescribeFailure(report.failures.back()).find("close it and try again"), std::string::npos)
        << DescribeFailure(report.failures.back());
    // The phrase is converted to GBK first, since the search compares bytes.
    EXPECT_NE(DescribeFailureGbk(report.failures.back()).find(Utf8ToGbk("请先关闭游戏再试")), std::string::npos);
    EXPECT_EQ(GetFileAttributesA(fontFile.c_str()), before);
    // A read-only file cannot be deleted, so the attribute is cleared once it has been compared.
    SetFileAttributesA(fontFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(ReadWholeFile(fontFile) == game);
    // A first install must leave no original behind; a later one must still have the one it
    // started with.
    EXPECT_EQ(FileExists(OriginalFilePathIn(build.dir.path())), c.originalKept) << "nothing kept from a held file";
  }
}

TEST(FontBuildJob, AReadOnlyGameFileIsReplacedAndStaysReadOnlyButNotHidden) {
  BuildFixture build;
  const std::string fontFile = build.FontPath();
  WriteWholeFile(fontFile, GamesOwnFontFile());
  ASSERT_TRUE(SetFileAttributesA(fontFile.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  build.request.original = FontBuildRequest::Original::kRequire;
  const FontBuildReport report = BuildFont(build.request);
  ASSERT_TRUE(report.succeeded) << (report.failures.empty() ? "" : DescribeFailure(report.failures[0]));
  // Asked of the path after the build, so these are the new file's attributes. Testing single bits
  // leaves others, such as archive, free to differ.
  const DWORD after = GetFileAttributesA(fontFile.c_str());
  EXPECT_NE(after & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(after & FILE_ATTRIBUTE_HIDDEN, 0u);
  SetFileAttributesA(fontFile.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The kept original may be read-only as well, so both files are reset before the folder is
  // removed.
  SetFileAttributesA(OriginalFilePathIn(build.dir.path()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
