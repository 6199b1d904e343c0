#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FontFileFixtures.h"
#include "fontbuild/BuildFixture.h"
#include "fontbuild/DirectorySnapshot.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "util/OutputPaths.h"

namespace {

using fontfile::kGlyphTables;

TEST(FontBuildJob, SecondBuildStartsFromTheCarriedFile) {
  BuildFixture build("WenQuanYi Micro Hei");
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  size_t said = 0;
  for (size_t at = build.output.find("\r\nok!!!\r\n\r\n"); at != std::string::npos;
       at = build.output.find("\r\nok!!!\r\n\r\n", at + 1)) {
    ++said;
  }
  EXPECT_EQ(said, 3u) << "one word of success for each table";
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
    int kind;              // 0: the build loads its maps once, for all three tables
    std::string because;   // in the failure's words
  };
  const std::vector<Case> cases = {
      {BuildOperation::kMakeWorkDirectory, 0, "input/output error"},
      {BuildOperation::kWriteCodeMap, 0, "input/output error"},
      {BuildOperation::kWriteVariantMap, 0, "input/output error"},
      {BuildOperation::kPassLoadCodeMap, 0, "the code map could not be loaded"},
      {BuildOperation::kPassLoadVariantMap, 0, "the variant map could not be loaded"},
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
    int contrast = 0;
    int weight = 0;
  };
  const Case cases[] = {
      {0, 41, 0, "the size 41 is not allowed for table 1 (20 px)"},
      {1, -3, 0, "the size -3 is not allowed for table 2 (24 px)"},
      {2, 0, -65, "the shift -65 is not allowed for table 3 (64 px)"},
      {0, 0, 21, "the shift 21 is not allowed for table 1 (20 px)"},
      {1, 0, 0, "the contrast 4 is not allowed for table 2 (24 px)", 4, 0},
      {0, 0, 0, "the contrast -4 is not allowed for table 1 (20 px)", -4, 0},
      {2, 0, 0, "the weight 4 is not allowed for table 3 (64 px)", 0, 4},
      {0, 0, 0, "the weight -1 is not allowed for table 1 (20 px)", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    FontBuildRequest request = build.request;
    request.tables[c.table] = {c.height, c.shift, c.contrast, c.weight};
    const FontBuildReport report = BuildFont(request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(DescribeFailure(report.failures[0]), c.words);
    EXPECT_EQ(build.output, "") << "no pass ran";
  }
  EXPECT_EQ(ReadWholeFile(build.FontPath()), "an earlier font file");
}

// A table whose adjustment (or face) leaves most of the cells it draws without ink is refused, in words that
// name the table and the adjustment, and the earlier font stays; the adjustments players use still build.
TEST(FontBuildJob, ATableLeftMostlyWithoutInkIsRefusedAndTheFontKept) {
  BuildFixture build;
  WriteWholeFile(build.FontPath(), "an earlier font file");
  const auto before = Snapshot(build.dir.path());
  TempDir fonts;  // beside the build's directory, which must stay as it was
  WriteWholeFile(
      fonts.file("tiny-em.ttc"),
      fontfixture::Text(fontfixture::WithUnitsPerEm(
          fontfixture::Bytes(ReadWholeFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")), 0, 16)));
  const struct {
    const char* name;
    TableOptionsList tables;
    bool tinyEm = false;   // the face claims 16 units to the em
    int refusedTable = 0;  // 0: built
    const char* words = "";
  } cases[] = {
      {"as it comes", {}},
      {"moderate adjustments", {TableOptions{22, 1}, TableOptions{26, -2, 2, 2}, TableOptions{60, 3, -1, 1}}},
      {"small and far down", {TableOptions{12, 6}, TableOptions{16, -6, -3}, TableOptions{40, 16}}},
      {"every table shifted out of its cells",
       {TableOptions{0, 20}, TableOptions{0, -24}, TableOptions{0, 64}},
       false,
       1,
       "the 20 px table's adjustment (20 px down) leaves "},
      {"the last table shifted out",
       {TableOptions{}, TableOptions{}, TableOptions{60, -64, 1}},
       false,
       3,
       "the 64 px table's adjustment (drawn at 60 px, 64 px up, contrast +1) leaves "},
      {"a face of 16 units to the em", {}, true, 1, "the face WenQuanYi Micro Hei draws "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontBuildRequest request = build.request;
    request.tables = c.tables;
    if (c.tinyEm) request.fontFile = fonts.file("tiny-em.ttc");
    const FontBuildReport report = BuildFont(request);
    // Where an installed face of the file's name draws instead of the file's (Windows), it draws with ink.
    if (c.refusedTable == 0 || (c.tinyEm && report.installedFaceWon)) {
      EXPECT_TRUE(report.succeeded) << (report.failures.empty() ? "" : DescribeFailure(report.failures[0]));
      WriteWholeFile(build.FontPath(), "an earlier font file");
      continue;
    }
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    const BuildFailure& failure = report.failures[0];
    EXPECT_EQ(failure.kind, FailureKind::kTableBlanked);
    EXPECT_EQ(failure.table, c.refusedTable);
    EXPECT_EQ(failure.adjustment, c.tables[static_cast<size_t>(c.refusedTable - 1)]);
    EXPECT_GT(failure.blankCells * 2, failure.drawnCells);
    EXPECT_EQ(DescribeFailure(failure).rfind(c.words, 0), 0u) << DescribeFailure(failure);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before);
  }
  const BuildFailure shifted{.kind = FailureKind::kTableBlanked,
                             .subject = "SimHei",
                             .table = 1,
                             .adjustment = {0, 20},
                             .blankCells = 4892,
                             .drawnCells = 4892};
  EXPECT_EQ(DescribeFailureIn(shifted, Wording::kChinese),
            "20 像素表的调整（下移 20 像素）让用字体 SimHei 画的 4892 个字中有 4892 "
            "个没有笔画：请少移动或少缩小一些");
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

// Drawn on several threads, a build writes the bytes, prints the text, shows the progress and reports the
// faces of one drawn on one thread: a face with fallback glyphs and characters no face has, in a style
// made from its glyphs, with sizes and shifts of its own.
TEST(FontBuildJob, AnyNumberOfDrawingThreadsBuildsWhatOneBuilds) {
  struct Run {
    std::string file;
    std::string text;
    std::vector<std::string> progress;
    FontBuildReport report;
  };
  const auto build = [](unsigned threads) {
    BuildFixture fixture("AR PL UMing CN");
    fixture.request.bold = true;
    fixture.request.fallbackFace = Utf8ToGbk("WenQuanYi Zen Hei");
    fixture.request.tables = {TableOptions{22, 1}, TableOptions{0, -2}, TableOptions{60, 3}};
    fixture.request.drawingThreads = threads;
    Run run;
    fixture.request.output.progress = [&](const PassProgress& progress) {
      // Every slot's step, in order; kept short as "kind:slot".
      run.progress.push_back(std::to_string(progress.kind) + ":" + std::to_string(progress.slot));
    };
    run.report = BuildFont(fixture.request);
    run.file = ReadWholeFile(fixture.FontPath());
    run.text = fixture.output;
    return run;
  };
  const Run one = build(1);
  ASSERT_TRUE(one.report.succeeded);
  ASSERT_FALSE(one.report.tables[2].fallbackFaces.empty()) << "the case must draw from another face";
  for (const unsigned threads : {2u, 3u}) {
    SCOPED_TRACE(threads);
    const Run many = build(threads);
    ASSERT_TRUE(many.report.succeeded);
    EXPECT_TRUE(many.file == one.file);
    EXPECT_EQ(many.text, one.text);
    EXPECT_TRUE(many.progress == one.progress);
    for (size_t t = 0; t < 3; ++t) {
      EXPECT_EQ(many.report.tables[t].glyphsDrawn, one.report.tables[t].glyphsDrawn);
      EXPECT_TRUE(many.report.tables[t].drawnSlots == one.report.tables[t].drawnSlots);
      EXPECT_EQ(many.report.tables[t].fallbackFaces, one.report.tables[t].fallbackFaces);
      EXPECT_EQ(many.report.tables[t].missingCodes, one.report.tables[t].missingCodes);
      EXPECT_EQ(many.report.tables[t].matchedFace, one.report.tables[t].matchedFace);
    }
  }
}

// A folder of exactly `characters` characters (ASCII, so bytes and units alike) inside root.
std::string FolderOfLength(const std::string& root, size_t characters) {
  std::string folder = root;
  while (folder.size() < characters) {
    size_t room = characters - folder.size() - 1;  // after a separator
    size_t take = std::min<size_t>(room, 100);
    if (room - take == 1) --take;  // the rest must hold a separator and a name
    folder += kPathSeparator + std::string(take, 'd');
    fs::create_directory(folder);
  }
  return folder;
}

// The game's folder as long as a build can work in: the working maps' paths just fit the dictionary (and,
// on Windows, the system's limit). One character longer is refused before anything is written, the
// original not kept either, and the words say how long the folder may be.
TEST(FontBuildJob, TheFolderPathLimitIsTheRealOneAndCheckedBeforeAnyWrite) {
  std::string game(CarriedData(kFontFileResource));
  game[kGlyphTables[0].tableOffset] = 0x5A;  // the game's own: a mark in a cell no build draws
  const std::optional<FolderPathLimit> limit = BuildFolderTooLong(std::string(1000, 'a'));
  ASSERT_TRUE(limit.has_value());
  for (const size_t length : {size_t{limit->characters}, size_t{limit->characters} + 1}) {
    SCOPED_TRACE(length);
    BuildFixture build;
    ASSERT_LT(build.dir.path().size() + 2, length);
    build.request.directory = FolderOfLength(build.dir.path(), length);
    build.request.original = FontBuildRequest::Original::kRequire;
    const std::string fontFile = FontFilePathIn(build.request.directory);
    WriteWholeFile(fontFile, game);
    const auto before = Snapshot(build.dir.path());
    const FontBuildReport report = BuildFont(build.request);
    if (length == limit->characters) {
      EXPECT_TRUE(report.succeeded) << (report.failures.empty() ? "" : DescribeFailure(report.failures[0]));
      EXPECT_TRUE(ReadWholeFile(OriginalFilePathIn(build.request.directory)) == game);
      continue;
    }
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kFolderTooLong);
    const std::string words = DescribeFailure(report.failures[0]);
    EXPECT_NE(words.find("at most " + std::to_string(limit->characters) + " characters"), std::string::npos)
        << words;
    EXPECT_NE(DescribeFailureIn(report.failures[0], Wording::kChinese)
                  .find("最多 " + std::to_string(limit->characters)),
              std::string::npos);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before) << "nothing written, no original kept";
  }
}

}  // namespace
