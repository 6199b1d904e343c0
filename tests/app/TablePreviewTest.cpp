#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "app/TablePreview.h"
#include "fontbuild/FontBuild.h"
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
    const PreviewLineImage after = DrawTableLine(slots, text, table, face, adjustments[table]);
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
