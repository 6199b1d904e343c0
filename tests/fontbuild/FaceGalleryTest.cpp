/*
 * Checks the gallery that shows one sample text in many font faces, against what the face check, a
 * real build and the carried font file give. A GalleryRequest holds the sample, table and style;
 * CurrentFontRow and DrawGalleryRow turn it into a row with an image, a mark per character and, if
 * the face can't be drawn, a failure. GalleryFaces supplies the faces, sorting and filtering work
 * on row indices, and FaceGallery draws the same rows on worker threads. Row 0 is the current font
 * throughout, so face i is row i + 1. The tests need particular fonts installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "FontFileFixtures.h"
#include "TempDir.h"
#include "fontbuild/BuildFixture.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FaceGallery.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "platform/TextCodes.h"

namespace {

using fontfile::kGlyphTables;

// A collection file holding several faces, so a face index is needed to pick one; the first test
// asks for index 1.
const std::string kUming = "/usr/share/fonts/truetype/arphic/uming.ttc";

// A hanzi GBK writes that has no cell in the game, even through its variants.
std::string CharacterWithoutPlace() {
  const CodeMaps* maps = CodeMaps::Carried();
  // Trail bytes run from 0xA1 to 0xFE here, so after 0xB0FE the next code tried is 0xB1A1. The
  // first hanzi without a slot wins.
  for (uint32_t code = 0xB0A1; code < 0xF7FF; ++code) {
    if ((code & 0xFF) < 0xA1 || (code & 0xFF) == 0xFF || !IsHanzi(code)) continue;
    if (!maps->SlotShowing(code)) return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  }
  // Empty means that every hanzi scanned has a slot; the caller must check for that before using
  // the result.
  return {};
}

// Lead byte first, so 0xD3C0 becomes the bytes D3 C0. It suits two-byte codes only: an ASCII code
// would gain a leading zero byte.
std::string Gbk(uint32_t code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

// The level of pixel (x, y) of a cell in a row's image.
uint8_t RowPixel(const GalleryRow& row, uint32_t x, uint32_t y) { return row.image.levels[size_t{y} * row.image.width + x]; }

// The row's cell of character `index` equals the file's cell of that slot, pixel for pixel.
bool CellIsFiles(const GalleryRow& row, size_t index, const std::string& file, const fontfile::GlyphTable& table,
                 uint32_t slot) {
  // The file is addressed by slot and the row by the cell's left edge in its image. Levels are
  // compared, not bytes, because ReadCellPixel unpacks the file's pixels while the row keeps one
  // level per byte.
  const auto* cell = reinterpret_cast<const uint8_t*>(file.data()) + fontfile::CodeCellOffset(table, slot);
  for (uint32_t y = 0; y < table.cellPixels; ++y)
    for (uint32_t x = 0; x < table.cellPixels; ++x)
      if (RowPixel(row, row.cells[index].x + x, y) != ReadCellPixel(cell, table, x, y)) return false;
  return true;
}

// The rows of a small set of faces: their names, what they lack, and how each character came to be.
TEST(FaceGallery, RowsSayWhatEachFaceLacksAndWhereEachCellCameFrom) {
  const std::string noPlace = CharacterWithoutPlace();
  ASSERT_FALSE(noPlace.empty());
  const FaceCheck uming = CheckFace(Utf8ToGbk("AR PL UMing CN"));
  // Must stop the test here, as front() on an empty vector is undefined.
  ASSERT_FALSE(uming.lacking.empty());
  const std::string umingLacks = Gbk(uming.lacking.front());

  GalleryRequest request;
  // Five characters, which fix the cell indices used below: 0 永, 1 和, 2 the one UMing lacks, 3 the
  // one without a place, 4 the half-width A.
  request.sampleGbk = Utf8ToGbk("永和") + umingLacks + noPlace + "A";
  TempDir dir;
  WriteWholeFile(dir.file("not-a-font.ttf"), "no font at all");
  // Each face is named either by family or by file and index. After the current font's row is put
  // in front, these become rows 1 to 5, of which 3 and 5 must fail.
  const std::vector<GalleryFace> faces = {{"WenQuanYi Micro Hei", {}, 0},
                                          {"AR PL UMing CN", {}, 0},
                                          {"No Such Face 123", {}, 0},
                                          {{}, kUming, 1},
                                          {{}, dir.file("not-a-font.ttf"), 0}};
  std::vector<GalleryRow> rows = {CurrentFontRow(request)};
  for (const GalleryFace& face : faces) rows.push_back(DrawGalleryRow(face, request));

  EXPECT_TRUE(rows[0].currentFont);
  EXPECT_NE(rows[1].preferredName.find("文泉驿微米黑"), std::string::npos) << rows[1].preferredName;
  // The count covers all the characters a build draws, not just the sample's, so it equals the
  // face check's.
  EXPECT_EQ(rows[2].lacking, uming.lacking.size());
  EXPECT_EQ(rows[1].lacking, CheckFace(Utf8ToGbk("WenQuanYi Micro Hei")).lacking.size());
  EXPECT_EQ(rows[4].preferredName, "AR PL UMing HK") << "the file's second face, as the file names it";
  for (const size_t drawn : {1u, 2u, 4u}) {
    SCOPED_TRACE(rows[drawn].preferredName);
    ASSERT_FALSE(rows[drawn].failure) << DescribeFailure(*rows[drawn].failure);
    ASSERT_EQ(rows[drawn].cells.size(), 5u);
    EXPECT_EQ(rows[drawn].cells[3].mark, GalleryMark::kNoPlace);
    EXPECT_EQ(rows[drawn].cells[4].mark, GalleryMark::kHalfWidth);
    // Four full cells of 24 pixels and one half-width cell of 12 make 108.
    EXPECT_EQ(rows[drawn].image.width, 4 * 24 + 12u);
  }
  // The same character is Micro Hei's own but a fallback's in UMing's row, so the mark depends on
  // the face and not on the character.
  EXPECT_EQ(rows[1].cells[2].mark, GalleryMark::kOwn);
  EXPECT_EQ(rows[2].cells[0].mark, GalleryMark::kOwn);
  EXPECT_EQ(rows[2].cells[2].mark, GalleryMark::kFallback);
  // No build draws a character without a place: its cell stays blank in every row.
  for (const GalleryRow& row : rows) {
    // Nothing here promises that a failed row has cells, so cells[3] is not read from one.
    if (row.failure) continue;
    for (uint32_t y = 0; y < 24; ++y)
      for (uint32_t x = 0; x < 24; ++x) ASSERT_EQ(RowPixel(row, row.cells[3].x + x, y), 0);
  }
  // The current font's cells are the base file's, the drawn ones another face's.
  const std::string carried(CarriedData(kFontFileResource));
  // The request left its table at the default, which is the 24-pixel one, hence kGlyphTables[1] in
  // both comparisons.
  const uint32_t slot = *CodeMaps::Carried()->SlotShowing(0xD3C0);  // 永
  EXPECT_TRUE(CellIsFiles(rows[0], 0, carried, kGlyphTables[1], slot));
  // Also shows that the comparison can fail, so the match above means something.
  EXPECT_FALSE(CellIsFiles(rows[1], 0, carried, kGlyphTables[1], slot));

  ASSERT_TRUE(rows[3].failure);
  EXPECT_EQ(rows[3].failure->kind, FailureKind::kFaceNotInstalled);
  ASSERT_TRUE(rows[5].failure);
  EXPECT_EQ(rows[5].failure->kind, FailureKind::kNotAFontFile);
  EXPECT_EQ(rows[5].preferredName, dir.file("not-a-font.ttf") + " #1") << "numbered as the window numbers faces";
  EXPECT_EQ(rows[5].preferredName, GalleryRowName(faces[4]));
  // A failed row's image must be blank; one with no levels at all passes too.
  EXPECT_TRUE(rows[5].image.levels == std::vector<uint8_t>(rows[5].image.levels.size(), 0));
}

// A row's cells are the very cells a build of that face, style, fallback and table adjustment writes.
TEST(FaceGallery, RowsHoldTheCellsTheBuildWrites) {
  BuildFixture build("AR PL UMing CN");
  build.request.bold = true;
  build.request.fallbackFace = Utf8ToGbk("WenQuanYi Zen Hei");
  // The adjustments differ from table to table, so that a row drawn with another table's would be
  // likely to show up as a mismatch.
  build.request.tables = {TableOptions{22, 1}, TableOptions{26, -2, 2, 2}, TableOptions{60, 3, -1, 1}};
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  // One file holds all three tables, so a single build serves every pass of the loop.
  const std::string built = ReadWholeFile(build.FontPath());
  const FaceCheck uming = CheckFace(build.request.faceName);
  const std::vector<uint32_t> codes = {0xD3C0, 0xBACD, uming.lacking.front()};  // 永, 和, a fallback's

  for (int table = 0; table < 3; ++table) {
    SCOPED_TRACE(table);
    // Made anew for each table because the sample is appended to; a shared request would grow by
    // three characters a pass.
    GalleryRequest request;
    for (const uint32_t code : codes) request.sampleGbk += Gbk(code);
    request.table = table;
    request.adjustment = build.request.tables[table];
    request.bold = true;
    request.fallbackFaceGbk = build.request.fallbackFace;
    const GalleryRow row = DrawGalleryRow({"AR PL UMing CN", {}, 0}, request);
    ASSERT_FALSE(row.failure);
    // The third code is one UMing lacks, so this cell proves that the row uses the request's
    // fallback face as the build does.
    EXPECT_EQ(row.cells[2].mark, GalleryMark::kFallback);
    for (size_t i = 0; i < codes.size(); ++i) {
      EXPECT_TRUE(CellIsFiles(row, i, built, kGlyphTables[table], *CodeMaps::Carried()->SlotShowing(codes[i])))
          << "character " << i;
    }
  }
}

// A font file's faces, the first kMaxGalleryFacesOfFile of them, after the installed faces; the rest are
// counted, never listed, however many the file claims in however few bytes.
TEST(FaceGallery, AFilesFacesAreListedUpToTheCapAndTheRestCounted) {
  TempDir dir;
  const std::vector<uint8_t> face =
      fontfixture::Bytes(ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  WriteWholeFile(dir.file("not-a-font.ttf"), "no font at all");
  const std::vector<std::string> installed = ChineseFaces();
  // The cap works out at 64: 3000 - 2936 and 65535 - 65471 both give it. The cases lie below, at
  // and just above the cap, then far beyond it, with 65535 the largest 16-bit count.
  const struct {
    uint32_t faces;  // of an honest collection; 0: the file is no font
    uint32_t listed;
    uint32_t leftOut;
  } cases[] = {{3, 3, 0},
               {kMaxGalleryFacesOfFile, kMaxGalleryFacesOfFile, 0},
               {kMaxGalleryFacesOfFile + 1, kMaxGalleryFacesOfFile, 1},
               {3000, kMaxGalleryFacesOfFile, 2936},
               {65535, kMaxGalleryFacesOfFile, 65471},
               {0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faces);
    const std::string file =
        c.faces == 0 ? dir.file("not-a-font.ttf") : dir.file(std::to_string(c.faces) + ".ttc");
    if (c.faces != 0)
      WriteWholeFile(file, fontfixture::Text(fontfixture::HonestCollection(face, 0, c.faces)));
    const GalleryFaceList list = GalleryFaces(file);
    ASSERT_EQ(list.faces.size(), installed.size() + c.listed);
    // A file that is no font still counts as one face and is listed, so the gallery can show a row
    // that says why it failed.
    EXPECT_EQ(list.fileFaces, std::max(c.faces, 1u));
    EXPECT_EQ(list.fileFacesLeftOut, c.leftOut);
    for (size_t i = 0; i < installed.size(); ++i) EXPECT_EQ(list.faces[i].family, installed[i]);
    for (uint32_t i = 0; i < c.listed; ++i) {
      EXPECT_EQ(list.faces[installed.size() + i].fontFile, file);
      // Indices count from 0 within the file, however many installed faces come before.
      EXPECT_EQ(list.faces[installed.size() + i].faceIndex, static_cast<int>(i));
    }
  }
  const GalleryFaceList none = GalleryFaces();
  EXPECT_EQ(none.faces.size(), installed.size());
  EXPECT_EQ(none.fileFaces, 0u);
  EXPECT_EQ(none.fileFacesLeftOut, 0u);
}

TEST(FaceGallery, SortingAndFilteringKeepTheCurrentFontFirst) {
  // Builds a row by hand, without drawing, so that name, family, count and failure can be set
  // independently.
  const auto row = [](std::string name, std::string family, uint32_t lacking, bool failed = false) {
    GalleryRow made;
    made.preferredName = std::move(name);
    made.face.family = std::move(family);
    made.lacking = lacking;
    if (failed) made.failure = BuildFailure{.kind = FailureKind::kFontCreation};
    return made;
  };
  std::vector<GalleryRow> rows = {row("文泉驿正黑（WenQuanYi Zen Hei）", "WenQuanYi Zen Hei", 5),
                                  row("AR PL UMing CN", "AR PL UMing CN", 58),
                                  row("broken", "broken", 0, true),
                                  row("", "", 0),
                                  row("ar pl kaitim gb", "AR PL KaitiM GB", 5)};
  rows[3].currentFont = true;
  // Letter case is ignored, so "ar pl kaitim gb" comes before "AR PL UMing CN". A failed row keeps
  // its place by name.
  EXPECT_EQ(SortGalleryRows(rows, GallerySort::kByName), (std::vector<size_t>{3, 4, 1, 2, 0}));
  // Rows 4 and 0 both lack 5 and are ordered by name. The failed row goes last although its count
  // is 0, since it was never measured.
  EXPECT_EQ(SortGalleryRows(rows, GallerySort::kByLacking), (std::vector<size_t>{3, 4, 0, 1, 2}));

  const std::vector<size_t> byName = SortGalleryRows(rows, GallerySort::kByName);
  // Filtering ignores case, keeps the order it is given and retains the current font even when
  // nothing matches.
  const struct {
    const char* part;
    std::vector<size_t> kept;
  } cases[] = {
      {"", {3, 4, 1, 2, 0}},
      {"ar pl", {3, 4, 1}},
      {"UMING", {3, 1}},
      {"正黑", {3, 0}},
      {"zen", {3, 0}},
      {"nothing like it", {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(FilterGalleryRows(rows, byName, c.part), c.kept);
  }
}

// The worker threads draw the rows DrawGalleryRow draws; the rows asked for first are drawn first; a
// gallery dropped while it draws stops.
TEST(FaceGallery, WorkersDrawTheSameRowsVisibleOnesFirst) {
  std::vector<GalleryFace> faces;
  for (const char* family : {"WenQuanYi Micro Hei", "AR PL UMing CN", "WenQuanYi Zen Hei", "AR PL KaitiM GB",
                             "Noto Sans CJK SC", "AR PL SungtiL GB"}) {
    faces.push_back({family, {}, 0});
  }
  GalleryRequest request;
  request.sampleGbk = Utf8ToGbk("古今英雄");
  std::mutex mutex;
  std::vector<size_t> order;
  {
    // With a single worker, the order of the callbacks is the order of drawing. The range {5, 7}
    // excludes its end, so rows 5 and 6 are wanted first.
    FaceGallery gallery(faces, request, 1, [&](size_t row) {
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(row);
    }, {5, 7});
    // After this the vector is read without the lock, so all drawing must have finished.
    gallery.WaitAll();
    ASSERT_EQ(order.size(), gallery.RowCount());
    const auto at5 = std::find(order.begin(), order.end(), 5u) - order.begin();
    const auto at6 = std::find(order.begin(), order.end(), 6u) - order.begin();
    EXPECT_EQ(at5, 0);
    EXPECT_EQ(at6, 1);
    for (size_t i = 0; i < faces.size(); ++i) {
      const GalleryRow alone = DrawGalleryRow(faces[i], request);
      const std::optional<GalleryRow> pooled = gallery.Row(i + 1);
      ASSERT_TRUE(pooled);
      EXPECT_EQ(pooled->preferredName, alone.preferredName);
      EXPECT_EQ(pooled->lacking, alone.lacking);
      EXPECT_TRUE(pooled->image.levels == alone.image.levels) << alone.preferredName;
    }
    EXPECT_TRUE(gallery.Row(0)->currentFont);
  }
  // No expectation follows: the test is that destruction ends without a hang or crash, with rows
  // possibly still undrawn.
  FaceGallery dropped(faces, request, 2);  // destroyed at once, while its workers draw
}

}  // namespace
