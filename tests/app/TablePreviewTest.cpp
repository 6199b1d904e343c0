#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/MainDialogTemplate.h"
#include "app/TablePreview.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/TextCodes.h"

namespace {

constexpr char kFace[] = "WenQuanYi Micro Hei";

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(TablePreview, WrapsWholeCharactersIntoLinesOfCells) {
  struct Case {
    const char* text;  // UTF-8
    uint32_t cells;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"古今英雄", 2, {"古今", "英雄"}},
      {"古今英", 2, {"古今", "英"}},
      {"ab古cd", 2, {"ab古", "cd"}},  // two single bytes fill one cell
      {"a古今", 2, {"a古", "今"}},    // a character never straddles two lines
      {"古", 0, {"古"}},              // at least a cell a line
      {"", 3, {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const std::string& line : WrapGbk(Utf8ToGbk(c.text), c.cells)) lines.push_back(GbkToUtf8(line));
    EXPECT_EQ(lines, c.lines) << c.text << " in " << c.cells;
  }
}

// The after rows are what a build writes: the same face, size and shift give the same cells, read back
// from the built file; the before rows are the file's own cells.
TEST(TablePreview, AfterIsWhatTheBuildWritesAndBeforeIsTheFilesOwnCells) {
  const std::vector<uint8_t> carried = BeforeFontFile("");
  ASSERT_EQ(carried.size(), 20113468u);
  const SlotFinder slots(carried);
  const std::string text = Utf8ToGbk("古今A英雄");
  ASSERT_TRUE(slots.SlotOf(0xB9C5)) << "古 has a slot";
  EXPECT_FALSE(slots.SlotOf(0x4141)) << "no double-byte code of two letters";

  TempDir dir;
  FontBuildRequest request;
  request.faceName = kFace;
  request.directory = dir.path();
  request.output.text = [](const char*) {};
  request.tables[0] = {.height = 22, .shift = 1};
  request.tables[1] = {.contrast = 2, .weight = 2};
  request.tables[2] = {.height = 0, .shift = -3};
  const FontBuildReport report = BuildFont(request);
  ASSERT_TRUE(report.succeeded);
  const std::vector<uint8_t> built = Bytes(ReadWholeFile(report.fontFilePath));

  PreviewFace face;
  face.faceGbk = kFace;
  const TableAdjustment adjustments[3] = {{22, 1}, {0, 0, 2, 2}, {0, -3}};
  for (int table = 0; table < 3; ++table) {
    SCOPED_TRACE(table);
    PreviewLineImage after = DrawTableLine(slots, text, table, face, adjustments[table]);
    DrawHalfWidthCells(carried, text, table, after);  // the build keeps the base's half-width cells
    const PreviewLineImage readBack = ReadTableLine(built, slots, text, table);
    const PreviewLineImage before = ReadTableLine(carried, slots, text, table);
    EXPECT_EQ(after.width, readBack.width);
    EXPECT_EQ(after.levels, readBack.levels) << "the preview shows the built cells";
    EXPECT_NE(before.levels, after.levels) << "the carried file is drawn in another face";
    const uint32_t cell = after.height;
    EXPECT_EQ(after.width, cell * 4 + cell / 2) << "four whole cells and a half";
  }
  // Unadjusted, the shift and size make a difference, and so do contrast and weight: the preview follows them.
  EXPECT_NE(DrawTableLine(slots, text, 0, face, {}).levels,
            DrawTableLine(slots, text, 0, face, adjustments[0]).levels);
  EXPECT_NE(DrawTableLine(slots, text, 1, face, {}).levels,
            DrawTableLine(slots, text, 1, face, adjustments[1]).levels);
}

// Single bytes are shown in both rows as the game shows them: from the half-width cells, the left quarter
// of the character's half standing on the line's foot, never left out.
TEST(TablePreview, SingleBytesComeFromTheHalfWidthCellsInBothRows) {
  const std::vector<uint8_t> carried = BeforeFontFile("");
  const SlotFinder slots(carried);
  PreviewFace face;
  face.faceGbk = kFace;
  for (int table = 0; table < 3; ++table) {
    SCOPED_TRACE(table);
    const std::vector<PreviewLineImage> rows = BeforeAndAfterRows(carried, slots, "Hello", table, face, {}, 40);
    ASSERT_EQ(rows.size(), 2u);
    const uint32_t half = fontfile::kGlyphTables[table].cellPixels / 2;
    EXPECT_EQ(rows[0].width, 5 * half);
    EXPECT_EQ(rows[0].levels, rows[1].levels) << "the build keeps them: before and after alike";
    auto ink = [&](uint32_t firstColumn, uint32_t firstRow, uint32_t rowCount) {
      uint32_t sum = 0;
      for (uint32_t y = firstRow; y < firstRow + rowCount; ++y)
        for (uint32_t x = firstColumn; x < firstColumn + half; ++x) sum += rows[0].levels[y * rows[0].width + x];
      return sum;
    };
    for (uint32_t i = 0; i < 5; ++i) {
      EXPECT_GT(ink(i * half, half, half), 0u) << i << ": drawn";
      EXPECT_EQ(ink(i * half, 0, half), 0u) << i << ": on the line's foot";
    }
    auto column = [&](uint32_t i) {
      std::vector<uint8_t> pixels;
      for (uint32_t y = 0; y < rows[0].height; ++y)
        pixels.insert(pixels.end(), rows[0].levels.begin() + y * rows[0].width + i * half,
                      rows[0].levels.begin() + y * rows[0].width + (i + 1) * half);
      return pixels;
    };
    EXPECT_EQ(column(2), column(3)) << "l and l";
    EXPECT_NE(column(0), column(1)) << "H and e";
  }
}

// A character the game has no place for is marked in both rows; one the face lacks is marked in the after
// row with the face that drew it; a line names each kind.
TEST(TablePreview, MarksSayWhatTheGameCannotShowAndWhatAFallbackFaceDrew) {
  const std::vector<uint8_t> carried = BeforeFontFile("");
  const SlotFinder slots(carried);
  const FaceCheck check = CheckFace("AR PL KaitiM GB");
  ASSERT_FALSE(check.lacking.empty());
  uint32_t lacked = 0;
  for (const uint32_t code : check.lacking) {
    if (slots.SlotOf(code)) {
      lacked = code;
      break;
    }
  }
  ASSERT_NE(lacked, 0u);
  const std::string lackedGbk{static_cast<char>(lacked >> 8), static_cast<char>(lacked & 0xFF)};
  const std::string sample = "聚古" + GbkToUtf8(lackedGbk) + "A";
  ASSERT_FALSE(slots.SlotOf(0xBEDB)) << "聚 has no place in the game";
  PreviewFace face;
  face.faceGbk = "AR PL KaitiM GB";
  const std::vector<PreviewLineImage> rows = BeforeAndAfterRows(carried, slots, sample, 1, face, {}, 40);
  ASSERT_EQ(rows.size(), 2u);
  const MarkedCell notInGame{0, 24, CellMark::kNotInGame, "聚", ""};
  EXPECT_EQ(rows[0].marks, std::vector<MarkedCell>{notInGame});
  ASSERT_EQ(rows[1].marks.size(), 2u);
  EXPECT_EQ(rows[1].marks[0], notInGame);
  EXPECT_EQ(rows[1].marks[1].x, 48u);
  EXPECT_EQ(rows[1].marks[1].mark, CellMark::kFromFallback);
  const std::string drewIt = rows[1].marks[1].face;
  EXPECT_FALSE(drewIt.empty());
  EXPECT_NE(drewIt, "AR PL KaitiM GB");
  const std::vector<std::string> words = MarkWords(rows);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "虚线框：游戏里没有这个字（聚），游戏中这里什么也不显示");
  // The face by its shown name (ShownInstalledFace), which holds the family's own.
  EXPECT_EQ(words[1].rfind("下划线：所选字体没有这个字，由补字字体画（", 0), 0u) << words[1];
  EXPECT_NE(words[1].find(drewIt), std::string::npos) << words[1];
  face.faceGbk = kFace;
  EXPECT_EQ(MarkWords(BeforeAndAfterRows(carried, slots, "古今A", 1, face, {}, 40)), std::vector<std::string>{})
      << "nothing to mark, nothing said";
}

// An adjustment that leaves most of the sample's drawn cells without ink is said before the save would
// refuse it, for each table it blanks; a blank character (the ideographic space) is not counted.
TEST(TablePreview, AnAdjustmentThatBlanksTheSampleIsSaid) {
  const std::vector<uint8_t> carried = BeforeFontFile("");
  const SlotFinder slots(carried);
  PreviewFace face;
  face.faceGbk = kFace;
  const struct {
    const char* name;
    TableAdjustment adjustment;
    const char* sample;
    uint32_t drawn;
    uint32_t blank;
  } cases[] = {
      {"as it comes", {}, "古今英雄", 4, 0},
      {"moved a little", {26, -3, 2, 1}, "古今英雄", 4, 0},
      {"moved out of the cells", {0, 24}, "古今英雄　A", 4, 4},
      {"moved up out of them", {0, -24}, "古今", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PreviewLineImage> rows =
        BeforeAndAfterRows(carried, slots, c.sample, 1, face, c.adjustment, 40);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ink.drawn, 0u) << "the before row draws nothing";
    EXPECT_EQ(rows[1].ink.drawn, c.drawn);
    EXPECT_EQ(rows[1].ink.blank, c.blank);
    const std::vector<std::string> words = MarkWords(rows);
    const std::string said = "24 像素表：调整后样本的 " + std::to_string(c.drawn) + " 个字有 " +
                             std::to_string(c.blank) + " 个没有笔画，这样保存会被拒绝";
    EXPECT_EQ(std::count(words.begin(), words.end(), said), c.blank * 2 > c.drawn ? 1 : 0);
  }
  // Each table's rows are summed on their own: the 20 px table blanked, the 64 px one not.
  std::vector<PreviewLineImage> rows = BeforeAndAfterRows(carried, slots, "古今", 0, face, {0, -20}, 1);
  const std::vector<PreviewLineImage> large = BeforeAndAfterRows(carried, slots, "古今", 2, face, {0, 30}, 1);
  rows.insert(rows.end(), large.begin(), large.end());
  EXPECT_EQ(MarkWords(rows),
            std::vector<std::string>{"20 像素表：调整后样本的 2 个字有 2 个没有笔画，这样保存会被拒绝"});
}

// The window's preview lines and the chooser's sample draw what the game draws: 聚 of "汇聚一堂" has no cell
// in the game, so it is left undrawn and marked, framed as the gallery frames it; its neighbours are drawn.
TEST(TablePreview, PreviewLinesMarkACharacterTheGameHasNoCellFor) {
  const std::string text = Utf8ToGbk(main_dialog::kPreviewText1);  // 古今英雄现在穿越时空汇聚一堂。
  const PreviewLineImage line = RenderPreviewLine(text, kFace, FaceStyle{});
  const uint32_t cell = PreviewCellPixels();
  ASSERT_EQ(line.height, cell);
  const uint32_t ju = 11 * cell;
  EXPECT_EQ(line.marks, (std::vector<MarkedCell>{{ju, cell, CellMark::kNotInGame, "聚", ""}}));
  const auto inked = [&](uint32_t from) {
    for (uint32_t y = 0; y < cell; ++y)
      for (uint32_t x = from; x < from + cell; ++x)
        if (line.levels[static_cast<size_t>(y) * line.width + x] != 0) return true;
    return false;
  };
  EXPECT_FALSE(inked(ju)) << "the game shows nothing there";
  EXPECT_TRUE(inked(ju - cell)) << "汇";
  EXPECT_TRUE(inked(ju + cell)) << "一";

  struct Pixel {
    uint32_t x, y;
    bool framed;
  };
  for (const Pixel& p :
       {Pixel{ju, 0, true}, Pixel{ju + cell - 1, cell - 1, true}, Pixel{ju + 5, cell - 1, true},
        Pixel{ju + 5, 5, false}, Pixel{ju - 1, 0, false}, Pixel{ju + cell, 0, false}}) {
    EXPECT_EQ(OnNotInGameFrame(line, p.x, p.y), p.framed) << p.x << "," << p.y;
  }
  EXPECT_TRUE(RenderPreviewLine(Utf8ToGbk(main_dialog::kPreviewText2), kFace, FaceStyle{}).marks.empty())
      << "为夺取天下的新战争，: every character has its cell";
}

TEST(TablePreview, BeforeFallsBackToTheCarriedFile) {
  TempDir dir;
  WriteWholeFile(dir.file("short.vlm"), "not a game font file");
  EXPECT_EQ(BeforeFontFile(dir.file("short.vlm")), BeforeFontFile(""));
  EXPECT_EQ(BeforeFontFile(dir.file("missing.vlm")).size(), 20113468u);
}

}  // namespace

// The fallback list's mark for a face no longer installed: a face counts by its family name, and a name
// no installed face carries (or none at all) does not.
TEST(TablePreview, FaceInstalledByItsName) {
  EXPECT_TRUE(FaceInstalled("WenQuanYi Zen Hei"));
  EXPECT_FALSE(FaceInstalled("No Such Face Anywhere"));
  EXPECT_FALSE(FaceInstalled(""));
}

// A face in the choosers and lines: its Simplified Chinese name first, whichever name it was given by, each
// name once; a name no installed face carries as it is.
TEST(TablePreview, AnInstalledFaceIsShownByItsSimplifiedChineseNameFirst) {
  for (const char* name : {"WenQuanYi Micro Hei", "文泉驿微米黑", "文泉驛微米黑"}) {
    // With the family after it where the platform reports the family in English (fontconfig), alone where
    // the platform reports it by that very name (a Chinese Windows).
    const std::string shown = ShownInstalledFace(name);
    EXPECT_TRUE(shown == "文泉驿微米黑（WenQuanYi Micro Hei）" || shown == "文泉驿微米黑") << name << ": " << shown;
  }
  EXPECT_EQ(ShownInstalledFace("IPAGothic"), "IPAGothic");
  EXPECT_EQ(ShownInstalledFace("No Such Face Anywhere"), "No Such Face Anywhere");
}
