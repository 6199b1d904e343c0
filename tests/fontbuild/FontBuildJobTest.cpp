#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fontbuild/BuildFixture.h"
#include "fontbuild/DirectorySnapshot.h"
#include "fontbuild/FontFileLayout.h"

namespace {

using fontfile::kGlyphTables;

bool IsRedrawn(const FontBuildReport& report, int table, uint32_t slot) {
  const auto& slots = report.tables[table].drawnSlots;
  return std::binary_search(slots.begin(), slots.end(), slot);
}

TEST(FontBuildJob, RefusesWithoutAFace) {
  for (const std::string face : {"", "x"}) {
    BuildFixture build;
    BoxRecorder boxes;
    SetBuildDirectory(build.dir.path().c_str());
    std::memset(BuildSettings.FaceName, 0, sizeof BuildSettings.FaceName);
    std::memcpy(BuildSettings.FaceName, face.data(), face.size());
    FontBuildReport report;
    EXPECT_FALSE(BuildPersonalFont(&report));
    SetBuildDirectory(nullptr);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kNoFace);
    EXPECT_EQ(BoxRecorder::boxes(), std::vector<std::string>{"提示|请先选择字体！"});
    EXPECT_TRUE(fs::is_empty(build.dir.path()));
  }
}

TEST(FontBuildJob, SaveBuildsAllThreeTablesBesideTheProgramAndCleansUp) {
  BuildFixture build;
  BoxRecorder boxes;
  SetBuildDirectory(build.dir.path().c_str());
  std::strcpy(BuildSettings.FaceName, "WenQuanYi Micro Hei");
  FontBuildReport report;
  ASSERT_TRUE(BuildPersonalFont(&report));
  SetBuildDirectory(nullptr);
  EXPECT_EQ(BoxRecorder::boxes(), std::vector<std::string>{"恭喜|个性字体制作成功！\r\n新字体存放在工具的相同目录！"});
  EXPECT_EQ(report.fontFilePath, build.FontPath());
  EXPECT_EQ(BuildSettings.FontKind, 3);
  EXPECT_EQ(BuildSettings.FontHeight, 64);
  const auto after = Snapshot(build.dir.path());
  ASSERT_EQ(after.size(), 1u) << "only the font file is left, no working file";
  struct stat info {};
  ASSERT_EQ(stat(build.FontPath().c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IWUSR) << "the font file stays writable";

  const std::string shipped = std::string(CarriedData(kFontFileResource));
  const std::string& built = after.begin()->second;
  ASSERT_EQ(built.size(), shipped.size());
  EXPECT_EQ(built.substr(0, kGlyphTables[0].firstCodeCell), shipped.substr(0, kGlyphTables[0].firstCodeCell));
  for (int t = 0; t < 3; ++t) {
    const auto& table = kGlyphTables[t];
    EXPECT_TRUE(report.tables[t].written);
    EXPECT_GT(report.tables[t].glyphsDrawn, 4800u);
    EXPECT_EQ(built.substr(table.tableOffset, table.firstCodeCell - table.tableOffset),
              shipped.substr(table.tableOffset, table.firstCodeCell - table.tableOffset))
        << "half-width cells of table " << t + 1;
    uint32_t changed = 0;
    for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
      const size_t at = fontfile::CodeCellOffset(table, slot);
      const bool same = built.compare(at, table.cellBytes, shipped, at, table.cellBytes) == 0;
      if (!IsRedrawn(report, t, slot)) {
        ASSERT_TRUE(same) << "table " << t + 1 << " slot " << slot << " was not redrawn but changed";
      } else if (!same) {
        ++changed;
      }
    }
    EXPECT_GT(changed, 4000u) << "the chosen face looks different from the carried one";
  }
}

TEST(FontBuildJob, AFailedSaveSaysWhyAndThatTheOldFontStays) {
  BuildFixture build;
  BoxRecorder boxes;
  const std::string missing = build.dir.file("gone");
  SetBuildDirectory(missing.c_str());
  std::strcpy(BuildSettings.FaceName, "WenQuanYi Micro Hei");
  EXPECT_FALSE(BuildPersonalFont());
  SetBuildDirectory(nullptr);
  EXPECT_EQ(BoxRecorder::boxes(), std::vector<std::string>{"制作失败|个性字体制作失败！\r\n无法在文件夹 " + missing +
                                                           " 中工作：找不到该文件夹\r\n原来的 F_FONTJ.vlm 没有改动。"});
}

TEST(FontBuildJob, SecondBuildStartsFromTheCarriedFile) {
  BuildFixture build("WenQuanYi Micro Hei");
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  build.request.faceName = "WenQuanYi Zen Hei";
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  const std::string second = ReadWholeFile(build.FontPath());

  BuildFixture fresh("WenQuanYi Zen Hei");
  ASSERT_TRUE(BuildFont(fresh.request).succeeded);
  EXPECT_TRUE(second == ReadWholeFile(fresh.FontPath())) << "only the second face's glyphs remain";
}

// Every file operation of a build, made to fail in turn: the earlier font and the user's files stay
// exactly as they were, no working file is left, and the failure says why.
TEST(FontBuildJob, AFailureAtAnyFileOperationChangesNothing) {
  struct Case {
    BuildOperation operation;
    int kind;              // for the passes' operations: which pass
    std::string because;   // in the failure's words
  };
  const std::vector<Case> cases = {
      {BuildOperation::kMakeWorkDirectory, 0, "input/output error"},
      {BuildOperation::kWriteCodeMap, 0, "input/output error"},
      {BuildOperation::kWriteVariantMap, 0, "input/output error"},
      {BuildOperation::kPassLoadCodeMap, 2, "the code map could not be loaded"},
      {BuildOperation::kPassLoadVariantMap, 3, "the variant map could not be loaded"},
      {BuildOperation::kWriteFontFile, 0, "input/output error"},
      {BuildOperation::kFlush, 0, "input/output error"},
      {BuildOperation::kReplace, 0, "could not replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation) * 10 + c.kind);
    BuildFixture build;
    UsedDirectory used(build);
    const auto before = Snapshot(build.dir.path());
    build.request.output.injectFailure = [&](BuildOperation operation, int kind) -> uint32_t {
      return operation == c.operation && kind == c.kind ? ERROR_IO_DEVICE : 0;
    };
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_NE(DescribeFailure(report.failures[0]).find(c.because), std::string::npos)
        << DescribeFailure(report.failures[0]);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before);
  }
}

TEST(FontBuildJob, LeftoversOfADeadBuildAreRemovedAndTheUsersFilesKept) {
  BuildFixture build;
  UsedDirectory used(build);
  // What a killed build leaves: its working directory with its files, no process holding it.
  const std::string dead = build.dir.file(".velmora-build-dead01");
  fs::create_directory(dead);
  for (const char* name : {"F_FONTJ.vlm", "DATA1", "DATA2"}) WriteWholeFile(dead + "/" + name, "partial");
  auto expected = Snapshot(build.dir.path());
  for (auto it = expected.begin(); it != expected.end();) {
    it = it->first.rfind(".velmora-build-dead01", 0) == 0 ? expected.erase(it) : std::next(it);
  }
  expected.erase("F_FONTJ.vlm");

  // A failing clean-up is no failure of the build; a working one removes the dead directory only.
  build.request.output.injectFailure = [](BuildOperation operation, int) -> uint32_t {
    return operation == BuildOperation::kRemoveLeftovers ? ERROR_IO_DEVICE : 0;
  };
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_TRUE(fs::exists(dead));
  build.request.output.injectFailure = nullptr;
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  auto after = Snapshot(build.dir.path());
  EXPECT_EQ(after["F_FONTJ.vlm"].size(), fontfile::kFileSize);
  after.erase("F_FONTJ.vlm");
  EXPECT_TRUE(after == expected);
}

TEST(FontBuildJob, TableSettingsOutsideTheirRangesAreRefusedBeforeAnything) {
  BuildFixture build;
  WriteWholeFile(build.FontPath(), "an earlier font file");
  struct Case {
    int table;
    int height;
    int shift;
    const char* words;
  };
  const Case cases[] = {
      {0, 41, 0, "the size 41 is not allowed for table 1 (20 px)"},
      {1, -3, 0, "the size -3 is not allowed for table 2 (24 px)"},
      {2, 0, -65, "the shift -65 is not allowed for table 3 (64 px)"},
      {0, 0, 21, "the shift 21 is not allowed for table 1 (20 px)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    FontBuildRequest request = build.request;
    request.tables[c.table] = {c.height, c.shift};
    const FontBuildReport report = BuildFont(request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(DescribeFailure(report.failures[0]), c.words);
    EXPECT_EQ(build.output, "") << "no pass ran";
  }
  EXPECT_EQ(ReadWholeFile(build.FontPath()), "an earlier font file");
}

TEST(FontBuildJob, TheWindowsSaveInTheGamesFolderKeepsTheOriginalAndStartsFromIt) {
  const uint32_t halfWidth = kGlyphTables[0].tableOffset;  // a cell no pass draws
  std::string game = std::string(CarriedData(kFontFileResource));
  game[halfWidth] = 0x5A;
  BuildFixture build;
  BuildSettingsData settings{};
  std::memcpy(settings.FaceName, build.request.faceName.data(), build.request.faceName.size());
  const FontBuildRequest save = RequestFromSettings(settings, build.dir.path());

  // Beside the program, outside any game folder: the carried file is the way back, nothing is kept.
  ASSERT_TRUE(BuildFont(save).succeeded);
  const FontBuildReport again = BuildFont(save);
  ASSERT_TRUE(again.succeeded);
  EXPECT_FALSE(again.originalKept);
  EXPECT_FALSE(FileExists(build.dir.file("F_FONTJ.vlm.orig")));

  // In the game's folder: the game's file is kept once, and every save starts from it.
  WriteWholeFile(build.FontPath(), game);
  const FontBuildReport first = BuildFont(save);
  ASSERT_TRUE(first.succeeded);
  EXPECT_TRUE(first.originalKept);
  EXPECT_TRUE(ReadWholeFile(build.dir.file("F_FONTJ.vlm.orig")) == game);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x5A);
  std::string changed = ReadWholeFile(build.FontPath());
  changed[halfWidth] = 0x33;
  WriteWholeFile(build.FontPath(), changed);
  const FontBuildReport second = BuildFont(save);
  ASSERT_TRUE(second.succeeded);
  EXPECT_FALSE(second.originalKept);
  EXPECT_EQ(second.startedFrom, build.dir.file("F_FONTJ.vlm.orig"));
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x5A) << "started from the original, not the last save";
  EXPECT_TRUE(ReadWholeFile(build.dir.file("F_FONTJ.vlm.orig")) == game);

  // A dropped game file is the base instead; the original stays kept.
  std::string dropped = game;
  dropped[halfWidth] = 0x44;
  WriteWholeFile(build.dir.file("dropped.vlm"), dropped);
  std::strcpy(settings.BaseFontFile, build.dir.file("dropped.vlm").c_str());
  ASSERT_TRUE(BuildFont(RequestFromSettings(settings, build.dir.path())).succeeded);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x44);

  // An original that is no game font file is refused, and nothing changes.
  WriteWholeFile(build.dir.file("F_FONTJ.vlm.orig"), "not the game's");
  const std::string before = ReadWholeFile(build.FontPath());
  const FontBuildReport refused = BuildFont(save);
  EXPECT_FALSE(refused.succeeded);
  ASSERT_EQ(refused.failures.size(), 1u);
  EXPECT_EQ(refused.failures[0].kind, FailureKind::kWrongFontFileSize);
  EXPECT_TRUE(ReadWholeFile(build.FontPath()) == before);
}

TEST(FontBuildJob, StoppingEndsTheBuildWithNothingChanged) {
  BuildFixture build;
  WriteWholeFile(build.FontPath(), "an earlier font file");
  const auto before = Snapshot(build.dir.path());
  for (const int stopAtTable : {1, 3}) {
    int seen = 0;
    build.request.output.progress = [&](const PassProgress& progress) { seen = progress.kind; };
    build.request.output.stopRequested = [&] { return seen == stopAtTable; };
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kStopped);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before);
  }
}

}  // namespace
