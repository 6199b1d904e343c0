/*
 * Makes the rows of the adjustment preview from a sample text. The text is turned into GBK and
 * wrapped, and a wrapped line then becomes a pair of images: one copied out of a font file image,
 * one drawn afresh with the chosen face and adjustment. Both go through PlaceCells with the same
 * line and cell size, so a character sits at the same x in the two. While rows are made they
 * gather marks, and the drawn ones ink counts, which MarkWords later sums up in words. Nothing is
 * kept between calls; the caller holds the font file image and the SlotFinder.
 */
#include "app/TablePreview.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "app/WindowWords.h"
#include "dict/HMCStringDict.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FaceNaming.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/GlyphTone.h"
#include "fontbuild/MessageFill.h"
#include "platform/GlyphSources.h"
#include "util/FileAccess.h"
#include "util/VisibleText.h"
#include "platform/TextCodes.h"

namespace {

// The words of the marks, beside the preview.

std::string CharacterOf(const PlacedCell& cell) {
  // The lead byte is the high one: code 0xB0A1 becomes the bytes B0 A1. This fits double-byte
  // codes only, so callers check `wide` first.
  const char bytes[2] = {static_cast<char>(cell.code >> 8), static_cast<char>(cell.code & 0xFF)};
  return GbkToUtf8(std::string(bytes, 2));
}

// Starts at level 0 throughout, so a character that is skipped later simply leaves its cell blank.
// The cast makes the product size_t before it is multiplied.
PreviewLineImage EmptyImage(uint32_t width, uint32_t height) {
  PreviewLineImage image;
  image.width = width;
  image.height = height;
  image.levels.assign(static_cast<size_t>(width) * height, 0);
  return image;
}

// Copies one whole square cell with its left edge at x. Nothing is checked here: x + cellPixels
// must not pass image.width, or pixels would spill into the next row. In an image 60 wide, row 2
// of a cell at x = 20 starts at 2 * 60 + 20 = 140.
void CopyCell(const uint8_t* cell, const fontfile::GlyphTable& table, uint32_t x, PreviewLineImage& image) {
  for (uint32_t row = 0; row < table.cellPixels; ++row) {
    for (uint32_t column = 0; column < table.cellPixels; ++column) {
      image.levels[static_cast<size_t>(row) * image.width + x + column] =
          ReadCellPixel(cell, table, column, row);
    }
  }
}

// The after rows' ink, summed by table (its cell size: every row of a table is as high as its cells).
std::map<uint32_t, InkCount> InkOfTables(const std::vector<PreviewLineImage>& rows) {
  // Before rows may be passed in too: ReadTableLine counts no ink, so they do not alter the sums.
  // The map's order makes MarkWords report smaller cells first.
  std::map<uint32_t, InkCount> tables;
  for (const PreviewLineImage& row : rows) {
    InkCount& ink = tables[row.height];
    ink.drawn += row.ink.drawn;
    ink.blank += row.ink.blank;
  }
  return tables;
}

}  // namespace

SlotFinder::SlotFinder(const std::vector<uint8_t>& fontFile)
    : maps_(CodeMaps::Load(fontFile, CarriedData(kCodeMapResource), CarriedData(kVariantMapResource))) {}

// When the maps could not be loaded there is no slot for any code, so the rows mark their
// double-byte characters as not in the game instead of failing.
std::optional<uint32_t> SlotFinder::SlotOf(uint32_t gbkCode) const {
  return maps_ != nullptr ? maps_->SlotShowing(gbkCode) : std::nullopt;
}

// `table` indexes kGlyphTables unchecked. Marks are set in a first pass, ahead of the size check,
// so a file image that is too short still yields a row of the right width with its marks, only
// without glyphs.
PreviewLineImage ReadTableLine(const std::vector<uint8_t>& fontFile, const SlotFinder& slots,
                               std::string_view textGbk, int table) {
  const fontfile::GlyphTable& layout = fontfile::kGlyphTables[table];
  uint32_t width = 0;
  const std::vector<PlacedCell> placed = PlaceCells(textGbk, layout.cellPixels, &width);
  PreviewLineImage image = EmptyImage(width, layout.cellPixels);
  for (const PlacedCell& character : placed) {
    if (character.wide && !slots.SlotOf(character.code))
      image.marks.push_back({character.x, layout.cellPixels, CellMark::kNotInGame, CharacterOf(character), {}});
  }
  // The cell offsets below are not checked one by one; this single test is what keeps them inside
  // the buffer.
  if (fontFile.size() < fontfile::kFileSize) return image;
  for (const PlacedCell& character : placed) {
    if (!character.wide) continue;
    if (const std::optional<uint32_t> slot = slots.SlotOf(character.code)) {
      CopyCell(fontFile.data() + fontfile::CodeCellOffset(layout, *slot), layout, character.x, image);
    }
  }
  DrawHalfWidthCells(fontFile, textGbk, table, image);
  return image;
}

// Fills in the single-byte characters of a row already made for the same text and table. Its x
// positions are worked out again, and a row narrower than they need is left untouched.
void DrawHalfWidthCells(const std::vector<uint8_t>& fontFile, std::string_view textGbk, int table,
                        PreviewLineImage& image) {
  const fontfile::GlyphTable& layout = fontfile::kGlyphTables[table];
  if (fontFile.size() < fontfile::kFileSize) return;
  const uint32_t half = layout.cellPixels / 2;
  uint32_t width = 0;
  for (const PlacedCell& character : PlaceCells(textGbk, layout.cellPixels, &width)) {
    // Only printable ASCII: the upper single bytes of the half-width cells are the game's kana, not GBK's.
    if (character.wide || character.code < 0x20 || character.code > 0x7E || width > image.width) continue;
    // One stored cell holds two half-width characters, the even index in its upper half and the
    // odd one in its lower. With 64 px cells, index 5 is in cell 2, read from row 32 on.
    const auto index = static_cast<uint32_t>(fontfile::HalfWidthIndex(static_cast<uint8_t>(character.code)));
    const uint8_t* cell = fontFile.data() + layout.tableOffset + (index / 2) * layout.cellBytes;
    for (uint32_t row = 0; row < half; ++row) {
      for (uint32_t column = 0; column < half; ++column) {
        // Adding `half` to the row puts the glyph in the lower half of the line.
        image.levels[static_cast<size_t>(half + row) * image.width + character.x + column] =
            ReadCellPixel(cell, layout, column, (index % 2) * half + row);
      }
    }
  }
}

// Before and after rows can mark the same character, and a text can repeat it, so both lists are
// kept free of duplicates. The substring search is enough for that: in UTF-8 a whole character
// cannot match in the middle of another.
std::vector<std::string> MarkWords(const std::vector<PreviewLineImage>& rows) {
  std::string notInGame;  // the characters, once each
  std::vector<std::string> faces;
  for (const PreviewLineImage& row : rows) {
    for (const MarkedCell& mark : row.marks) {
      if (mark.mark == CellMark::kNotInGame && notInGame.find(mark.character) == std::string::npos)
        notInGame += mark.character;
      if (mark.mark == CellMark::kFromFallback && std::find(faces.begin(), faces.end(), mark.face) == faces.end())
        faces.push_back(mark.face);
    }
  }
  std::vector<std::string> words;
  for (const auto& [pixels, ink] : InkOfTables(rows)) {
    if (ink.MostlyBlank())
      words.push_back(WindowText(WindowWord::kMarkedBlankTable, {{"pixels", std::to_string(pixels)},
                                                                 {"drawn", std::to_string(ink.drawn)},
                                                                 {"blank", std::to_string(ink.blank)}}));
  }
  if (!notInGame.empty()) words.push_back(WindowText(WindowWord::kMarkedNotInGame, {{"characters", VisibleText(notInGame)}}));
  if (!faces.empty()) {
    std::string listed;
    for (const std::string& face : faces) listed += (listed.empty() ? "" : Words(WindowWord::kListSeparator)) + ShownInstalledFace(face);
    words.push_back(WindowText(WindowWord::kMarkedFromFallback, {{"faces", listed}}));
  }
  return words;
}

// Draws the double-byte characters only; single bytes are left blank for DrawHalfWidthCells. If no
// drawer can be made the row comes back blank and without marks, as these are set in the drawing
// loop.
PreviewLineImage DrawTableLine(const SlotFinder& slots, std::string_view textGbk, int table,
                               const PreviewFace& face, const TableAdjustment& adjustment) {
  const fontfile::GlyphTable& layout = fontfile::kGlyphTables[table];
  uint32_t width = 0;
  const std::vector<PlacedCell> placed = PlaceCells(textGbk, layout.cellPixels, &width);
  PreviewLineImage image = EmptyImage(width, layout.cellPixels);
  FaceStyle style;
  // A height of 0 stands for the table's own cell size.
  style.height = adjustment.height != 0 ? adjustment.height : static_cast<int>(layout.cellPixels);
  style.bold = face.bold;
  style.italic = face.italic;
  style.fallbackFace = face.fallbackGbk;
  style.matchFallback = face.matchFallback;
  const std::unique_ptr<GlyphDrawer> drawer = CreateGlyphDrawer(face.faceGbk, style);
  if (drawer == nullptr) return image;
  std::vector<uint8_t> cell(layout.cellBytes);
  for (const PlacedCell& character : placed) {
    if (!character.wide) continue;
    if (!slots.SlotOf(character.code)) {  // the build draws only mapped slots
      image.marks.push_back({character.x, layout.cellPixels, CellMark::kNotInGame, CharacterOf(character), {}});
      continue;
    }
    // The buffer serves the whole line, so the previous character's pixels must go before the next
    // is drawn.
    std::fill(cell.begin(), cell.end(), 0);
    const PassFace* drawnBy = drawer->Draw(character.code, layout, cell.data(), adjustment.shift);
    // No face drew the character: its cell stays blank, with no mark and no share in the ink
    // count.
    if (drawnBy == nullptr) continue;
    // Toning comes before counting, so the ink judged by MostlyBlank is that of the cell as shown.
    ToneCell(cell.data(), layout, adjustment.contrast, adjustment.weight);
    image.ink.Add(character.code, cell.data(), layout);
    // Compared by address: a result other than the drawer's own primary face means that a fallback
    // drew it.
    if (drawnBy != &drawer->primary())
      image.marks.push_back(
          {character.x, layout.cellPixels, CellMark::kFromFallback, CharacterOf(character), drawnBy->family});
    CopyCell(cell.data(), layout, character.x, image);
  }
  return image;
}

// A name that FaceNameForBuild gives no result for becomes an empty string, not an error; for the
// fallback that means the platform's order.
PreviewFace PreviewFaceFor(const BuildChoice& choice, const std::string& fallbackUtf8, bool matchFallback) {
  PreviewFace face;
  face.faceGbk = FaceNameForBuild(choice.face).value_or(std::string());
  face.bold = choice.bold;
  face.italic = choice.italic;
  face.fallbackGbk = FaceNameForBuild(fallbackUtf8).value_or(std::string());
  face.matchFallback = matchFallback;
  return face;
}

bool FaceInstalled(const std::string& familyUtf8) {
  const std::optional<std::string> name = FaceNameForBuild(familyUtf8);
  return name && !InstalledFamily(*name).empty();
}

// The lookup also collects the face's other names for the display. Without an installed family the
// given name is used in its place.
std::string ShownInstalledFace(const std::string& familyUtf8) {
  const std::optional<std::string> name = FaceNameForBuild(familyUtf8);
  std::vector<std::string> names;
  const std::string family = name ? InstalledFamily(*name, &names) : std::string();
  return VisibleText(ChineseNameWithFamily(family.empty() ? familyUtf8 : family, names));
}

std::string DefaultSampleText() {
  using namespace main_dialog;
  return std::string(kPreviewText1) + kPreviewText2 + kPreviewText3;
}

int PreviewMagnification(int table) {
  return fontfile::kGlyphTables[table].cellPixels >= 64 ? 1 : 3;
}

// Counts in magnified pixels: a 20 px table takes 60 per cell, so a width of 500 holds 8 cells. A
// width below one cell still gives 1.
uint32_t PreviewCellsPerLine(int table, int width) {
  const int cell = static_cast<int>(fontfile::kGlyphTables[table].cellPixels) * PreviewMagnification(table);
  return static_cast<uint32_t>(std::max(1, width / cell));
}

// Rows come in pairs, before at even positions and after at odd ones. The after row takes its
// single-byte characters from the `before` image, since DrawTableLine does not draw them.
std::vector<PreviewLineImage> BeforeAndAfterRows(const std::vector<uint8_t>& before, const SlotFinder& slots,
                                                 const std::string& sampleUtf8, int table,
                                                 const PreviewFace& face, const TableAdjustment& adjustment,
                                                 uint32_t cellsPerLine) {
  const std::string sample = Utf8ToGbk(sampleUtf8.empty() ? DefaultSampleText() : sampleUtf8);
  std::vector<PreviewLineImage> rows;
  for (const std::string& line : WrapGbk(sample, cellsPerLine)) {
    rows.push_back(ReadTableLine(before, slots, line, table));
    rows.push_back(DrawTableLine(slots, line, table, face, adjustment));
    DrawHalfWidthCells(before, line, table, rows.back());  // the build keeps them as they were
  }
  return rows;
}

// Counts in half cells. With cells = 2 a line has 4 halves: "A" and one double-byte character use
// 3, and a second would need 5, so it starts a new line and one half stays unused. A line feed is
// no break here, just a single byte.
std::vector<std::string> WrapGbk(std::string_view textGbk, uint32_t cells) {
  std::vector<std::string> lines;
  // At least one cell, so that a double-byte character fits on an empty line.
  const uint32_t halves = std::max<uint32_t>(cells, 1) * 2;
  std::string line;
  uint32_t used = 0;
  for (size_t i = 0; i < textGbk.size(); ++i) {
    // A lead byte at the very end has no partner and counts as a single byte.
    const bool wide = static_cast<uint8_t>(textGbk[i]) >= 0x81 && i + 1 < textGbk.size();
    const uint32_t need = wide ? 2 : 1;
    if (used + need > halves) {
      lines.push_back(std::move(line));
      line.clear();
      used = 0;
    }
    line += textGbk.substr(i, need);
    if (wide) ++i;
    used += need;
  }
  // Empty text gives one empty line, so the result is never empty.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

// The file is taken only if it passes the check and then reads to its full size; a short read
// falls back to the carried image. That one may be empty, which the size checks in the row
// functions allow for.
std::vector<uint8_t> BeforeFontFile(const std::string& path) {
  if (!path.empty() && !CheckGameFontFile(path)) {
    std::vector<uint8_t> bytes(fontfile::kFileSize);
    if (ReadFileBytes(path.c_str(), bytes.data(), 0, bytes.size()) == static_cast<int32_t>(bytes.size()))
      return bytes;
  }
  const std::string_view carried = CarriedData(kFontFileResource);
  return std::vector<uint8_t>(carried.begin(), carried.end());
}
