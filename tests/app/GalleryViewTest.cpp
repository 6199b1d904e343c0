/*
 * Checks the layout, naming and selection rules of a list that shows a sample text drawn in
 * several faces, without opening a window. Row 0 is the game's current font and face i sits at row
 * i + 1, an offset that the row, choice and selection tests share. The geometry builds up in
 * steps: a table number gives the cell size, the list's width gives the cells per line, and these
 * cut the drawn image into pieces on which lines and marks are placed. Expected numbers are
 * written out, so a changed constant shows up in several tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GalleryView.h"
#include "app/TablePreview.h"
#include "fontbuild/BuildFailure.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/TextCodes.h"

// Readable failures for the layouts compared whole.
void PrintTo(const GalleryPiece& piece, std::ostream* out) { *out << "[" << piece.fromX << ", " << piece.toX << ")"; }
// The overloads stand outside the unnamed namespace because gtest finds PrintTo by
// argument-dependent lookup, in the namespace of the type printed.
void PrintTo(const GalleryListShape& shape, std::ostream* out) {
  *out << shape.cellsPerLine << " cells a line, " << shape.lines << " lines, " << shape.rowHeight << " px";
}
void PrintTo(const GalleryMarkPlace& mark, std::ostream* out) {
  *out << "mark " << static_cast<int>(mark.mark) << " at " << mark.left << "," << mark.top << " " << mark.width << "x"
       << mark.height;
}

namespace {

TEST(GalleryView, RequestFollowsTheOpeningTableAndStyle) {
  GalleryOpening opening;
  // The middle table sets two fields more than the others, so the comparison of whole options
  // below would notice a field that was not passed on.
  opening.choice.tables = {TableOptions{22, 1}, TableOptions{26, -2, 2, 1}, TableOptions{60, 3}};
  opening.choice.fallback = "WenQuanYi Zen Hei";
  opening.choice.fallbackMatch = false;
  for (int table = 0; table < kGalleryTableCount; ++table) {
    SCOPED_TRACE(table);
    // Bold is asked for table 1 and italic for table 2, so a swap of the two flags would fail.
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
  // Table 7 is out of range and comes back as 2, the last one. Its sample is now the player's own,
  // and the emptied fallback has to arrive empty.
  const GalleryRequest own = GalleryRequestFor(opening, 7, false, false);
  EXPECT_EQ(own.sampleGbk, Utf8ToGbk("永和 Hi"));
  EXPECT_EQ(own.table, 2) << "kept to the three tables";
  EXPECT_EQ(own.fallbackFaceGbk, "") << "the default rule";
}

TEST(GalleryView, RowsAreNamedBeforeTheyAreDrawn) {
  // One face is given by family, the other by file and index. With the current font in front, two
  // faces make three rows, and index 1 in the file is shown as "#2".
  const std::vector<GalleryFace> faces = {{"No Such Face 123", {}, 0}, {{}, "/fonts/x.ttc", 1}};
  const std::vector<GalleryRow> rows = UndrawnGalleryRows(faces);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].currentFont);
  EXPECT_EQ(rows[1].preferredName, "No Such Face 123") << "a family no system face carries: as given";
  EXPECT_EQ(rows[2].preferredName, "/fonts/x.ttc #2") << "a collection's faces counted from 1, as the window does";
  EXPECT_EQ(rows[2].face.faceIndex, 1);
  for (const GalleryRow& row : rows) EXPECT_FALSE(row.failure);
}

// The line under the list names the file by its name, and only when faces of it were left out.
TEST(GalleryView, AFilesFacesLeftOutAreSaidBelowTheList) {
  GalleryFaceList list;
  list.fileFaces = 3000;
  // 3000 faces less the 64 listed leave 2936. The line separator U+2028 in the file's name has to
  // appear as an escape, so that the message stays on one line.
  list.fileFacesLeftOut = 3000 - kMaxGalleryFacesOfFile;
  EXPECT_EQ(GalleryFacesLeftOutLine(list, "/fonts/many\u2028faces.ttc"),
            "many\\u2028faces.ttc 共有 3000 个字体，这里只列出前 64 个，其余 2936 个没有列出");
  list.fileFaces = 64;
  list.fileFacesLeftOut = 0;
  EXPECT_EQ(GalleryFacesLeftOutLine(list, "/fonts/many.ttc"), "");
}

TEST(GalleryView, LabelsSayWhatARowIsAt) {
  GalleryRow current;
  current.currentFont = true;
  GalleryRow face;
  face.preferredName = "文泉驿微米黑";
  face.lacking = 3;
  // The copy keeps lacking = 3, so the last case also shows that a failure's reason takes the
  // place of the count.
  GalleryRow failed = face;
  failed.failure = BuildFailure{.kind = FailureKind::kFaceNotInstalled, .subject = "X"};
  // The reason is taken from the function that words it, so the test does not depend on the
  // wording. An empty reason would make the last case prove nothing, hence the assertion.
  const std::string reason = GbkToUtf8(DescribeFailureGbk(*failed.failure));
  ASSERT_FALSE(reason.empty());
  struct Case {
    // A reference: the three rows above have to outlive the table.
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
    int magnification, cell, oneLine, twoLines;
    const char* name;
  };
  // The heights follow 26 + lines × (cell + 3). For table 1 the cell is 24 × 2 = 48, so one line
  // gives 26 + 51 = 77 and two give 128. Table 2 is not magnified: 26 + 67 = 93.
  const Case cases[] = {{0, 2, 40, 69, 112, "20 像素"}, {1, 2, 48, 77, 128, "24 像素"}, {2, 1, 64, 93, 160, "64 像素"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(GalleryMagnification(c.table), c.magnification);
    EXPECT_EQ(GalleryCellPixels(c.table), c.cell);
    EXPECT_EQ(GalleryRowHeight(c.table, 1), c.oneLine) << "label, cells, the fallback line's room, padding";
    EXPECT_EQ(GalleryRowHeight(c.table, 2), c.twoLines);
    EXPECT_EQ(GalleryRowHeight(c.table, 0), c.oneLine) << "an empty sample still has its line";
    EXPECT_EQ(GalleryTableName(c.table), c.name);
  }
}

// A row is cut between cells, never inside one: a line holds at most that many whole cells, two halves
// making one.
TEST(GalleryView, RowsWrapAtCellBoundaries) {
  struct Case {
    const char* sample;
    int table;
    uint32_t cellsPerLine;
    std::vector<GalleryPiece> pieces;
  };
  // Pieces are ranges in the unmagnified image, where a full cell of table 1 is 24 wide and a half
  // one 12. "ab永c" in table 0 has cells ending at 10, 20, 40 and 50; two cells a line hold 40, so
  // c alone goes to the second piece. An empty sample still gives one empty piece, in step with
  // the one line its row height counts.
  const Case cases[] = {
      {"永和九年", 1, 2, {{0, 48}, {48, 96}}},
      {"永和九年", 1, 3, {{0, 72}, {72, 96}}},
      {"永和九年", 1, 4, {{0, 96}}},
      {"永和九年", 1, 40, {{0, 96}}},
      {"永和九年", 1, 0, {{0, 24}, {24, 48}, {48, 72}, {72, 96}}},  // no room: a cell a line still
      {"永和九年", 2, 3, {{0, 192}, {192, 256}}},
      {"永Hi和", 1, 1, {{0, 24}, {24, 48}, {48, 72}}},  // two half-width cells fill one
      {"a永", 1, 1, {{0, 12}, {12, 36}}},               // half a cell, then a whole one that does not fit
      {"ab永c", 0, 2, {{0, 40}, {40, 50}}},
      {"", 1, 3, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + " table " + std::to_string(c.table) + " cells " +
                 std::to_string(c.cellsPerLine));
    EXPECT_EQ(GalleryRowPieces(Utf8ToGbk(c.sample), c.table, c.cellsPerLine), c.pieces);
    // A drawn row of that sample wraps alike.
    GalleryRequest request;
    // This overload works from a row's cells and not from the text; both have to cut alike, or the
    // lines drawn would not match the height worked out for the list.
    request.sampleGbk = Utf8ToGbk(c.sample);
    request.table = c.table;
    EXPECT_EQ(GalleryRowPieces(CurrentFontRow(request), c.cellsPerLine), c.pieces);
  }
}

// The three preview lines (34 whole cells) in lists of several widths: every row as high, the lines it
// wraps into under the label.
TEST(GalleryView, TheListsWidthSetsTheLinesAndTheRowHeight) {
  const std::string sample = Utf8ToGbk(DefaultSampleText());
  struct Case {
    int table;
    int width;
    GalleryListShape shape;
  };
  // 8 pixels of the width are padding: 860 leaves 852, and 852 / 48 gives 17 whole cells, so the
  // sample's 34 cells take two lines. For table 2, 852 / 64 gives 13 cells and three lines, 26 + 3
  // × 67 = 227 high.
  const Case cases[] = {
      {1, 860, {17, 2, 128}},  // the windows' lists: two lines at 24 px
      {0, 860, {21, 2, 112}},
      {2, 860, {13, 3, 227}},
      {1, 8 + 17 * 48, {17, 2, 128}},  // exactly 17 cells beside the padding
      {1, 7 + 17 * 48, {16, 3, 179}},  // a pixel short: 16
      {1, 8 + 34 * 48, {34, 1, 77}},
      {1, 3000, {62, 1, 77}},
      {1, 20, {1, 34, 8 + 18 + 34 * 51}},  // narrower than a cell: one a line
      {1, 0, {1, 34, 8 + 18 + 34 * 51}},
      {1, -5, {1, 34, 8 + 18 + 34 * 51}},  // a list not laid out yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("table " + std::to_string(c.table) + " width " + std::to_string(c.width));
    EXPECT_EQ(GalleryCellsPerLine(c.table, c.width), c.shape.cellsPerLine);
    EXPECT_EQ(GalleryListShapeFor(sample, c.table, c.width), c.shape);
  }
}

// After wrapping, each piece is drawn on its own line below the label, and a mark sits on its own cell:
// its x is counted from the start of its piece.
TEST(GalleryView, MarksFollowTheirCellsOntoTheirLines) {
  GalleryRow row;
  // Four full cells of 24 and a half one of 12 make the image 108 wide.
  row.image.width = 4 * 24 + 12;
  row.image.height = 24;
  // Five cells give three marks: the one in the face's own glyph and the half-width one are left
  // unmarked.
  row.cells = {{0xD3C0, 0, true, GalleryMark::kOwn},        {0xBACD, 24, true, GalleryMark::kNoFace},
               {'a', 48, false, GalleryMark::kHalfWidth},    {0xBEC5, 60, true, GalleryMark::kFallback},
               {0xC4EA, 84, true, GalleryMark::kNoPlace}};
  // A line is the magnified cell of 48 plus 3 of room.
  const int line = 48 + 3;
  // Two cells hold 48 of the image. The second piece starts with the half cell and ends at 84,
  // because the next full cell would bring it to 60. The first line lies below the label, at 22.
  EXPECT_EQ(GalleryLinePlaces(row, 1, 2),
            (std::vector<GalleryLinePlace>{{{0, 48}, 4, 22}, {{48, 84}, 4, 22 + line}, {{84, 108}, 4, 22 + 2 * line}}));
  // The fallback cell is at 60 and its piece starts at 48, so its mark is at 4 + (60 - 48) × 2 =
  // 28.
  EXPECT_EQ(GalleryMarkPlaces(row, 1, 2), (std::vector<GalleryMarkPlace>{{GalleryMark::kNoFace, 4 + 48, 22, 48, 48},
                                                                       {GalleryMark::kFallback, 4 + 24, 22 + line, 48, 48},
                                                                       {GalleryMark::kNoPlace, 4, 22 + 2 * line, 48, 48}}))
      << "unwrapped, the last two would sit at x 124 and 172 on the first line";
  EXPECT_EQ(GalleryMarkPlaces(row, 1, 10), (std::vector<GalleryMarkPlace>{{GalleryMark::kNoFace, 4 + 48, 22, 48, 48},
                                                                        {GalleryMark::kFallback, 4 + 120, 22, 48, 48},
                                                                        {GalleryMark::kNoPlace, 4 + 168, 22, 48, 48}}));
  GalleryRow big = row;
  // The x of each cell is scaled to 64 px cells: 60 becomes 160. Its piece starts at 128, so the
  // mark lands 32 from the padding.
  for (GalleryCell& cell : big.cells) cell.x = cell.x * 64 / 24;
  big.image.width = 4 * 64 + 32;
  big.image.height = 64;
  EXPECT_EQ(GalleryMarkPlaces(big, 2, 2)[1], (GalleryMarkPlace{GalleryMark::kFallback, 4 + 32, 22 + 67, 64, 64}))
      << "64 px, not magnified";
}

// Level v of 15 weighs the beige (0xEE, 0xDE, 0xCE) v/15 over the band, rounded to the nearest.
TEST(GalleryView, CellPixelsMixTheBeigeOverTheBand) {
  EXPECT_EQ(GalleryPixel(0), kGalleryBand);
  EXPECT_EQ(GalleryPixel(15), (GalleryColour{0xEE, 0xDE, 0xCE}));
  EXPECT_EQ(GalleryPixel(15), kGalleryInk);
  // For red, 238 × 8 / 15 is about 127; the other 6 come from the 7/15 of the band showing
  // through.
  EXPECT_EQ(GalleryPixel(8), (GalleryColour{133, 124, 118}));
  EXPECT_EQ(GalleryPixel(200), GalleryPixel(15)) << "beyond the levels: full ink";
}

TEST(GalleryView, TheLinesInViewAreDrawnFirstInTheListsOrder) {
  const std::vector<size_t> order = {0, 5, 2, 9, 4};
  // The two numbers are the first line and the one past the last, not a count: with a count of 3,
  // row 9 would be in the answer too.
  EXPECT_EQ(GalleryRowsInView(order, 1, 3), (std::vector<size_t>{5, 2}));
  EXPECT_EQ(GalleryRowsInView(order, 3, 40), (std::vector<size_t>{9, 4})) << "the view beyond the list's end";
  EXPECT_TRUE(GalleryRowsInView(order, 5, 8).empty());
  EXPECT_TRUE(GalleryRowsInView({}, 0, 8).empty());
}

TEST(GalleryView, ASelectedRowChoosesItsFace) {
  const std::vector<GalleryFace> faces = {{"AR PL UMing CN", {}, 0}, {{}, "/fonts/x.ttc", 1}};
  EXPECT_FALSE(GalleryChoiceFor(faces, 0, false, false)) << "the game's font is no face to choose";
  // Two faces fill rows 1 and 2, so row 3 is past the end and gives no choice.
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
  // The face name "B" is still set, yet the file decides: index 1 of x.ttc is the fourth face,
  // thus row 4.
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
