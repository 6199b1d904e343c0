// The window's thin forms of the build: the one-call save (BuildPersonalFont), the save command's request
// beside the program, and the one-table form over the font file (BuildGlyphTable).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/BuildDirectory.h"
#include "app/BuildSettings.h"
#include "app/GlyphTableFile.h"
#include "app/PersonalFontBuild.h"
#include "app/SaveCommand.h"
#include "fontbuild/BuildFixture.h"
#include "fontbuild/DirectorySnapshot.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/TextCodes.h"

namespace {

using fontfile::kGlyphTables;

// The search works by halving, so it relies on drawnSlots being in ascending order.
bool IsRedrawn(const FontBuildReport& report, int table, uint32_t slot) {
  const auto& slots = report.tables[table].drawnSlots;
  return std::binary_search(slots.begin(), slots.end(), slot);
}

// The forms read the one BuildSettings of the run and build in the window's build directory: each test
// starts from zero-filled settings in a directory of its own, and leaves the defaults behind.
class BuildForms : public ::testing::Test {
 protected:
  // The directory is asserted, not expected: without it a test would go on to build somewhere
  // other than its own temporary directory.
  void SetUp() override {
    BuildSettings = BuildSettingsData{};
    ASSERT_TRUE(SetBuildDirectory(build.dir.path().c_str()));
  }
  // Runs before the fixture's members are destroyed, so the build directory setting is dropped
  // while build.dir still exists.
  void TearDown() override {
    SetBuildDirectory(nullptr);
    BuildSettings = BuildSettingsData{};
  }

  // The whole field is zeroed first so that a shorter name leaves no tail of a longer one and ends
  // in a NUL. The name must be shorter than the field, since its length is not checked here.
  void ChooseFace(const std::string& faceGbk) {
    std::memset(BuildSettings.FaceName, 0, sizeof BuildSettings.FaceName);
    std::memcpy(BuildSettings.FaceName, faceGbk.data(), faceGbk.size());
  }
  // The one-table form over the directory's F_FONTJ.vlm with the fixture's face and working maps.
  bool RunFileForm(int kind, int height) {
    ChooseFace(build.request.faceName);
    BuildSettings.FontKind = kind;
    BuildSettings.FontHeight = height;
    std::snprintf(BuildSettings.CodeMapPath, sizeof BuildSettings.CodeMapPath, "%s",
                  build.dir.file("DATA1").c_str());
    std::snprintf(BuildSettings.VariantMapPath, sizeof BuildSettings.VariantMapPath, "%s",
                  build.dir.file("DATA2").c_str());
    // The outcome lands in build.lastPass, and the printed text goes through the request's output;
    // the tests read both after the call, the text in build.output.
    return BuildGlyphTable(&build.lastPass, &build.request.output);
  }

  // GoogleTest makes a new fixture object for each test, so directory, request, last pass and
  // captured output start afresh every time.
  BuildFixture build;
};

// ---- BuildPersonalFont ----

TEST_F(BuildForms, TheSaveRefusesWithoutAFace) {
  // A single character counts as no choice just as an empty name does.
  for (const std::string face : {"", "x"}) {
    // One recorder for each round: exactly one box is expected below, so the first round's must
    // not be seen in the second.
    BoxRecorder boxes;
    ChooseFace(face);
    FontBuildReport report;
    EXPECT_FALSE(BuildPersonalFont(&report));
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kNoFace);
    EXPECT_EQ(BoxRecorder::boxes(), std::vector<std::string>{"提示|请先选择字体！"});
    // The refusal has to come before any working file is made, not merely clean up the font file.
    EXPECT_TRUE(fs::is_empty(build.dir.path()));
  }
}

TEST_F(BuildForms, TheSaveBuildsAllThreeTablesBesideTheProgramAndCleansUp) {
  BoxRecorder boxes;
  ChooseFace("WenQuanYi Micro Hei");
  FontBuildReport report;
  ASSERT_TRUE(BuildPersonalFont(&report));
  EXPECT_EQ(BoxRecorder::boxes(),
            std::vector<std::string>{"恭喜|个性字体制作成功！\r\n新字体存放在工具的相同目录！"});
  EXPECT_EQ(report.fontFilePath, build.FontPath());
  // SetUp zeroed the settings, so 3 and 64 can only have been put there by the save: it works
  // through the shared BuildSettings and leaves its last values in them.
  EXPECT_EQ(BuildSettings.FontKind, 3);
  EXPECT_EQ(BuildSettings.FontHeight, 64);
  EXPECT_EQ(std::string(BuildSettings.CodeMapPath), report.codeMapPath);
  // The snapshot maps each file to its contents; with its size asserted to be 1, begin() below is
  // the font file.
  const auto after = Snapshot(build.dir.path());
  ASSERT_EQ(after.size(), 1u) << "only the font file is left, no working file";
  struct stat info {};
  ASSERT_EQ(stat(build.FontPath().c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IWUSR) << "the font file stays writable";

  const std::string shipped = std::string(CarriedData(kFontFileResource));
  const std::string& built = after.begin()->second;
  ASSERT_EQ(built.size(), shipped.size());
  // Everything ahead of the first table's code cells, the file's opening bytes included, must come
  // through byte for byte.
  EXPECT_EQ(built.substr(0, kGlyphTables[0].firstCodeCell), shipped.substr(0, kGlyphTables[0].firstCodeCell));
  for (int t = 0; t < 3; ++t) {
    const auto& table = kGlyphTables[t];
    EXPECT_TRUE(report.tables[t].written);
    EXPECT_GT(report.tables[t].glyphsDrawn, 4800u);
    EXPECT_EQ(built.substr(table.tableOffset, table.firstCodeCell - table.tableOffset),
              shipped.substr(table.tableOffset, table.firstCodeCell - table.tableOffset))
        << "half-width cells of table " << t + 1;
    // The report is held against the bytes. A slot it does not list must be identical to the
    // carried file, while a listed slot may happen to come out the same and is only counted when
    // it differs.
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
    // Set below the 4800 glyphs required above, which leaves room for redrawn glyphs that match
    // the carried ones.
    EXPECT_GT(changed, 4000u) << "the chosen face looks different from the carried one";
  }
}

TEST_F(BuildForms, AFailedSaveSaysWhyAndThatTheOldFontStays) {
  BoxRecorder boxes;
  // Only the path is formed; nothing creates the folder. Setting it as the build directory still
  // succeeds, so the failure shows up in the save itself and its message must name the folder.
  const std::string missing = build.dir.file("gone");
  ASSERT_TRUE(SetBuildDirectory(missing.c_str()));
  ChooseFace("WenQuanYi Micro Hei");
  EXPECT_FALSE(BuildPersonalFont());
  EXPECT_EQ(BoxRecorder::boxes(),
            std::vector<std::string>{"制作失败|个性字体制作失败！\r\n无法在文件夹 " + missing +
                                     " 中工作：找不到该文件夹\r\n原来的 F_FONTJ.vlm 没有改动。"});
}

// ---- The save command's request, beside the program ----

TEST_F(BuildForms, ASaveInTheGamesFolderKeepsTheOriginalAndStartsFromIt) {
  // Because no pass draws this cell, its byte survives a build and tells which file the build
  // started from. The test marks each source differently: 0x5A for the game's file, 0x33 for the
  // updated one, 0x44 for the dropped one.
  const uint32_t halfWidth = kGlyphTables[0].tableOffset;  // a cell no pass draws
  std::string game = std::string(CarriedData(kFontFileResource));
  game[halfWidth] = 0x5A;
  WindowState state;
  state.choice.face = GbkToUtf8(build.request.faceName);
  state.programDirectory = build.dir.path();
  // This request is reused for most of the saves below, so what changes between them is the files
  // on disk, not the request.
  const FontBuildRequest save = SaveRequest(state);

  // Beside the program, outside any game folder: the carried file is the way back, nothing is kept.
  ASSERT_TRUE(BuildFont(save).succeeded);
  // The second save finds the first one's output in place, which must not be mistaken for a game
  // file worth keeping.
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
  // The font file now holds the first save's output. The second must neither keep that as an
  // original nor start from it, or drawn glyphs would be built upon drawn glyphs.
  const FontBuildReport second = BuildFont(save);
  ASSERT_TRUE(second.succeeded);
  EXPECT_FALSE(second.originalKept);
  EXPECT_EQ(second.startedFrom, build.dir.file("F_FONTJ.vlm.orig"));
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x5A) << "started from the original";
  EXPECT_TRUE(ReadWholeFile(build.dir.file("F_FONTJ.vlm.orig")) == game);

  // A file changed since the save (a game update) becomes the original; the earlier one is kept once.
  std::string changed = ReadWholeFile(build.FontPath());
  // The change is made to the last save's output, so this one byte is all that sets the file apart
  // from what the save left there.
  changed[halfWidth] = 0x33;
  WriteWholeFile(build.FontPath(), changed);
  const FontBuildReport renewed = BuildFont(save);
  ASSERT_TRUE(renewed.succeeded);
  EXPECT_TRUE(renewed.originalRenewed);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x33) << "started from the new original";
  EXPECT_TRUE(ReadWholeFile(build.dir.file("F_FONTJ.vlm.orig")) == changed);
  // The renewed original pushes the first one aside under the .previous name instead of
  // overwriting it, so the game's first file can still be recovered.
  EXPECT_TRUE(ReadWholeFile(build.dir.file("F_FONTJ.vlm.orig.previous")) == game);

  // A dropped game file is the base instead; the original stays kept.
  std::string dropped = game;
  dropped[halfWidth] = 0x44;
  WriteWholeFile(build.dir.file("dropped.vlm"), dropped);
  state.choice.base = build.dir.file("dropped.vlm");
  // The request is made anew because the base was put into the state after `save` was built;
  // `save` itself still names no base.
  ASSERT_TRUE(BuildFont(SaveRequest(state)).succeeded);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x44);

  // An original that is no game font file is refused, and nothing changes.
  WriteWholeFile(build.dir.file("F_FONTJ.vlm.orig"), "not the game's");
  // By now the font file is the build from the dropped file. It is read again here so that the
  // comparison after the refusal is with the latest contents.
  const std::string before = ReadWholeFile(build.FontPath());
  // `save` has no base of its own, so it turns to the kept original, whose few bytes fail the size
  // check.
  const FontBuildReport refused = BuildFont(save);
  EXPECT_FALSE(refused.succeeded);
  ASSERT_EQ(refused.failures.size(), 1u);
  EXPECT_EQ(refused.failures[0].kind, FailureKind::kWrongFontFileSize);
  EXPECT_TRUE(ReadWholeFile(build.FontPath()) == before);
}

// ---- BuildGlyphTable ----

// The file form writes back exactly what the build's pass draws in memory, and says "ok" after the write.
TEST_F(BuildForms, TheTableFormWritesBackWhatThePassDrawsInMemory) {
  build.PlaceAssets();
  const std::string original = ReadWholeFile(build.FontPath());
  std::vector<uint8_t> image = PassImage(original);
  GlyphPassRequest pass = build.Pass(2, 24);
  // The pass draws straight into this vector, which must therefore outlive the pass and keep its
  // size until the comparison with the file.
  pass.image = image.data();
  TableReport inMemory;
  ASSERT_TRUE(RunGlyphTablePass(pass, inMemory));
  // Drops whatever the in-memory pass printed, because the last check compares the whole output
  // with what the file form alone should print.
  build.output.clear();

  ASSERT_TRUE(RunFileForm(2, 24));
  EXPECT_TRUE(build.lastPass.written);
  EXPECT_EQ(build.lastPass.drawnSlots, inMemory.drawnSlots);
  const std::string fromFile = ReadWholeFile(build.FontPath());
  ASSERT_EQ(fromFile.size(), original.size());
  // Rules out an empty success, in which neither form drew anything and the two results agreed for
  // that reason.
  EXPECT_NE(fromFile, original);
  EXPECT_EQ(std::memcmp(fromFile.data(), image.data(), fromFile.size()), 0)
      << "same bytes on disk as in memory";
  // One dot stands for each glyph drawn, so three glyphs would print "..." ahead of the ok line.
  EXPECT_EQ(build.output, std::string(inMemory.glyphsDrawn, '.') + "\r\nok!!!\r\n\r\n");
}

TEST_F(BuildForms, AFontFileTheTableFormCannotUseIsLeftAlone) {
  build.PlaceAssets();
  const std::string shipped = ReadWholeFile(build.FontPath());
  struct Case {
    const char* name;
    int kind;
    std::string file;      // "" : no file at all
    std::string expected;  // UTF-8 of what is printed
    FailureKind failure;
  };
  // Keeps the right size and spoils only the first byte, so that the file passes the size check
  // and fails on the code count.
  std::string wrongCount = shipped;
  wrongCount[0] = 0x00;
  // Kind 4 is tried with a good file and with none: both must report the kind, so a bad kind takes
  // precedence over a missing file. The three file faults print the same message and are told
  // apart only by their FailureKind.
  const std::vector<Case> cases = {
      {"kind 4", 4, shipped, "致命错误：字型编号非法！\r\n", FailureKind::kBadTableKind},
      {"kind 4 without a file", 4, "", "致命错误：字型编号非法！\r\n", FailureKind::kBadTableKind},
      {"one byte short", 1, shipped.substr(0, shipped.size() - 1), "致命错误：来源原版字体文件格式非法！\r\n",
       FailureKind::kWrongFontFileSize},
      {"wrong count", 1, wrongCount, "致命错误：来源原版字体文件格式非法！\r\n",
       FailureKind::kWrongCodeCount},
      {"missing", 1, "", "致命错误：来源原版字体文件格式非法！\r\n", FailureKind::kReadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the previous round's file; otherwise the cases that need no file at all would
    // find one.
    std::remove(build.FontPath().c_str());
    if (!c.file.empty()) WriteWholeFile(build.FontPath(), c.file);
    build.output.clear();
    EXPECT_FALSE(RunFileForm(c.kind, 20));
    EXPECT_FALSE(build.lastPass.written);
    ASSERT_TRUE(build.lastPass.failure.has_value());
    EXPECT_EQ(build.lastPass.failure->kind, c.failure);
    EXPECT_EQ(GbkToUtf8(build.output), c.expected);
    // Holds in both directions: a file that was there stays, and a missing one is not created by
    // the failed call.
    EXPECT_EQ(FileExists(build.FontPath()), !c.file.empty());
    if (!c.file.empty()) {
      EXPECT_TRUE(ReadWholeFile(build.FontPath()) == c.file) << "file unchanged";
    }
  }
}

// A read or a write that fails leaves the file as it was and says nothing of success.
TEST_F(BuildForms, TheTableFormSaysOkOnlyAfterTheWrite) {
  build.PlaceAssets();
  const std::string shipped = ReadWholeFile(build.FontPath());
  for (const BuildOperation failing :
       {BuildOperation::kPassReadFontFile, BuildOperation::kPassWriteFontFile}) {
    SCOPED_TRACE(static_cast<int>(failing));
    build.output.clear();
    // Fails just the chosen operation with an access error and lets the others through with 0. It
    // holds `failing` by reference, so it is valid only within this round and is replaced in the
    // next.
    build.request.output.injectFailure = [&](BuildOperation operation, int) {
      return operation == failing ? uint32_t{ERROR_ACCESS_DENIED} : 0u;
    };
    EXPECT_FALSE(RunFileForm(1, 20));
    ASSERT_TRUE(build.lastPass.failure.has_value());
    EXPECT_EQ(build.lastPass.failure->kind, failing == BuildOperation::kPassReadFontFile
                                                ? FailureKind::kReadFailed
                                                : FailureKind::kWriteFailed);
    EXPECT_EQ(build.lastPass.failure->systemError, uint32_t{ERROR_ACCESS_DENIED});
    EXPECT_FALSE(build.lastPass.written);
    EXPECT_EQ(build.output.find("ok!!!"), std::string::npos);
    // Dots appear only in the write round: a failed read stops the form before it draws, a failed
    // write comes after the drawing.
    EXPECT_EQ(build.output.find('.') != std::string::npos, failing == BuildOperation::kPassWriteFontFile)
        << "the glyphs were drawn before the write failed";
    // Even the failed write must leave the old bytes whole, not a partly written file.
    EXPECT_TRUE(ReadWholeFile(build.FontPath()) == shipped);
  }
}

}  // namespace
