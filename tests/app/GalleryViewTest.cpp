#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GalleryView.h"
#include "app/TablePreview.h"
#include "fontbuild/BuildFailure.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/TextCodes.h"

namespace {

TEST(GalleryView, RequestFollowsTheOpeningTableAndStyle) {
  GalleryOpening opening;
  opening.choice.tables = {TableOptions{22, 1}, TableOptions{26, -2, 2, 1}, TableOptions{60, 3}};
  opening.choice.fallback = "WenQuanYi Zen Hei";
  opening.choice.fallbackMatch = false;
  for (int table = 0; table < kGalleryTableCount; ++table) {
    SCOPED_TRACE(table);
    const GalleryRequest request = GalleryRequestFor(opening, table, table == 1, table == 2);
    EXPECT_EQ(request.table, table);
    EXPECT_EQ(request.adjustment, opening.choice.tables[static_cast<size_t>(table)]);
    EXPECT_EQ(request.bold, table == 1);
    EXPECT_EQ(request.italic, table == 2);
    EXPECT_EQ(request.sampleGbk, Utf8ToGbk(DefaultSampleText())) << "no sample: the three preview lines";
    EXPECT_EQ(request.fallbackFaceGbk, "WenQuanYi Zen Hei");
    EXPECT_FALSE(request.fallbackMatch);
    EXPECT_EQ(request.baseFile.size(), fontfile::kFileSize) << "no file of the player's: the carried one";
  }
  opening.choice.sample = "永和 Hi";
  opening.choice.fallback.clear();
  const GalleryRequest own = GalleryRequestFor(opening, 7, false, false);
  EXPECT_EQ(own.sampleGbk, Utf8ToGbk("永和 Hi"));
  EXPECT_EQ(own.table, 2) << "kept to the three tables";
  EXPECT_EQ(own.fallbackFaceGbk, "") << "the default rule";
}

TEST(GalleryView, RowsAreNamedBeforeTheyAreDrawn) {
  const std::vector<GalleryFace> faces = {{"No Such Face 123", {}, 0}, {{}, "/fonts/x.ttc", 1}};
  const std::vector<GalleryRow> rows = UndrawnGalleryRows(faces);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].currentFont);
  EXPECT_EQ(rows[1].preferredName, "No Such Face 123") << "a family no system face carries: as given";
  EXPECT_EQ(rows[2].preferredName, "/fonts/x.ttc #2") << "a collection's faces counted from 1, as the window does";
  EXPECT_EQ(rows[2].face.faceIndex, 1);
  for (const GalleryRow& row : rows) EXPECT_FALSE(row.failure);
}

TEST(GalleryView, LabelsSayWhatARowIsAt) {
  GalleryRow current;
  current.currentFont = true;
  GalleryRow face;
  face.preferredName = "文泉驿微米黑";
  face.lacking = 3;
  GalleryRow failed = face;
  failed.failure = BuildFailure{.kind = FailureKind::kFaceNotInstalled, .subject = "X"};
  const std::string reason = GbkToUtf8(DescribeFailureGbk(*failed.failure));
  ASSERT_FALSE(reason.empty());
  struct Case {
    const GalleryRow& row;
    bool drawn;
    std::string label;
  };
  const Case cases[] = {
      {current, false, "游戏现在的字体    正在画……"},
      {current, true, "游戏现在的字体"},
      {face, false, "文泉驿微米黑    正在画……"},
      {face, true, "文泉驿微米黑    缺游戏用字 3 个"},
      {failed, true, "文泉驿微米黑：" + reason},
  };
  for (const Case& c : cases) EXPECT_EQ(GalleryRowLabel(c.row, c.drawn), c.label);
}

TEST(GalleryView, RowsAreMagnifiedByAWholeNumberPerTable) {
  struct Case {
    int table;
    int magnification, cell, height;
    const char* name;
  };
  const Case cases[] = {{0, 2, 40, 69, "20 像素"}, {1, 2, 48, 77, "24 像素"}, {2, 1, 64, 93, "64 像素"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(GalleryMagnification(c.table), c.magnification);
    EXPECT_EQ(GalleryCellPixels(c.table), c.cell);
    EXPECT_EQ(GalleryRowHeight(c.table), c.height);
    EXPECT_EQ(GalleryTableName(c.table), c.name);
  }
}

// Level v of 15 weighs the beige (0xEE, 0xDE, 0xCE) v/15 over the band, rounded to the nearest.
TEST(GalleryView, CellPixelsMixTheBeigeOverTheBand) {
  EXPECT_EQ(GalleryPixel(0), kGalleryBand);
  EXPECT_EQ(GalleryPixel(15), (GalleryColour{0xEE, 0xDE, 0xCE}));
  EXPECT_EQ(GalleryPixel(8), (GalleryColour{133, 124, 118}));
  EXPECT_EQ(GalleryPixel(200), GalleryPixel(15)) << "beyond the levels: full ink";
}

TEST(GalleryView, TheLinesInViewAreDrawnFirstInTheListsOrder) {
  const std::vector<size_t> order = {0, 5, 2, 9, 4};
  EXPECT_EQ(GalleryRowsInView(order, 1, 3), (std::vector<size_t>{5, 2}));
  EXPECT_EQ(GalleryRowsInView(order, 3, 40), (std::vector<size_t>{9, 4})) << "the view beyond the list's end";
  EXPECT_TRUE(GalleryRowsInView(order, 5, 8).empty());
  EXPECT_TRUE(GalleryRowsInView({}, 0, 8).empty());
}

TEST(GalleryView, ASelectedRowChoosesItsFace) {
  const std::vector<GalleryFace> faces = {{"AR PL UMing CN", {}, 0}, {{}, "/fonts/x.ttc", 1}};
  EXPECT_FALSE(GalleryChoiceFor(faces, 0, false, false)) << "the game's font is no face to choose";
  EXPECT_FALSE(GalleryChoiceFor(faces, 3, false, false));
  const std::optional<GalleryChoice> installed = GalleryChoiceFor(faces, 1, true, true);
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->family, "AR PL UMing CN");
  EXPECT_EQ(installed->fontFile, "");
  EXPECT_TRUE(installed->bold);
  EXPECT_TRUE(installed->italic);
  const std::optional<GalleryChoice> fileFace = GalleryChoiceFor(faces, 2, true, true);
  ASSERT_TRUE(fileFace);
  EXPECT_EQ(fileFace->fontFile, "/fonts/x.ttc");
  EXPECT_EQ(fileFace->faceIndex, 1);
  EXPECT_FALSE(fileFace->bold) << "a file's face is taken as the file draws it";
  EXPECT_FALSE(fileFace->italic);
}

TEST(GalleryView, TheSelectionStaysOnItsRowOrStartsOnTheChosenFace) {
  const std::vector<GalleryFace> faces = {{"A", {}, 0}, {"B", {}, 0}, {{}, "/fonts/x.ttc", 0}, {{}, "/fonts/x.ttc", 1}};
  BuildChoice choice;
  choice.face = "B";
  EXPECT_EQ(GalleryRowOfChoice(faces, choice), std::optional<size_t>(2));
  choice.fontFile = "/fonts/x.ttc";
  choice.faceIndex = 1;
  EXPECT_EQ(GalleryRowOfChoice(faces, choice), std::optional<size_t>(4)) << "a file's face by its number";
  EXPECT_EQ(GalleryRowOfChoice(faces, BuildChoice{}), std::nullopt);

  const std::vector<size_t> order = {0, 3, 1, 2};
  EXPECT_EQ(GalleryLineToSelect(order, 2, 1), std::optional<size_t>(3)) << "the row selected before";
  EXPECT_EQ(GalleryLineToSelect(order, 4, 1), std::optional<size_t>(2)) << "filtered away: the chosen face";
  EXPECT_EQ(GalleryLineToSelect(order, std::nullopt, std::nullopt), std::optional<size_t>(1)) << "the first face";
  EXPECT_EQ(GalleryLineToSelect({0}, std::nullopt, 2), std::optional<size_t>(0)) << "only the current font left";
  EXPECT_EQ(GalleryLineToSelect({}, 1, 1), std::nullopt);
}

}  // namespace
