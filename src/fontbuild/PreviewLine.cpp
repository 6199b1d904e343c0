/*
 * Draws one line of GBK text into a single image of pixel levels. The text is first split into
 * cells, whose total width sizes the image; characters the game cannot show are then marked, and
 * the remaining ones are drawn cell by cell and copied to their columns. The marks are made before
 * drawing because the drawing loop skips the marked cells.
 */
#include "fontbuild/PreviewLine.h"

#include <algorithm>

#include "fontbuild/CodeMaps.h"
#include "fontbuild/GlyphCell.h"
#include "platform/TextCodes.h"

namespace {

const fontfile::GlyphTable& PreviewTable() { return fontfile::kGlyphTables[1]; }

// The double-byte characters of the line the game has no slot for, each marked where its cell is.
std::vector<MarkedCell> NotInGameMarks(const std::vector<PlacedCell>& placed, uint32_t cellPixels) {
  std::vector<MarkedCell> marks;
  const CodeMaps* maps = CodeMaps::Carried();
  // Without the carried maps there is nothing to judge by, so no character is marked and all are
  // drawn.
  if (maps == nullptr) return marks;
  for (const PlacedCell& character : placed) {
    if (!character.wide || maps->SlotShowing(character.code)) continue;
    const char gbk[2] = {static_cast<char>(character.code >> 8), static_cast<char>(character.code & 0xFF)};
    marks.push_back({character.x, cellPixels, CellMark::kNotInGame, GbkToUtf8(std::string_view(gbk, 2)), {}});
  }
  return marks;
}

// The start column is enough to identify a cell, since no two cells of a line share one.
bool MarkedNotInGame(const std::vector<MarkedCell>& marks, uint32_t x) {
  return std::any_of(marks.begin(), marks.end(), [x](const MarkedCell& mark) {
    return mark.mark == CellMark::kNotInGame && mark.x == x;
  });
}

}  // namespace

uint32_t PreviewCellPixels() { return PreviewTable().cellPixels; }

std::vector<PlacedCell> PlaceCells(std::string_view textGbk, uint32_t cellPixels, uint32_t* width) {
  std::vector<PlacedCell> placed;
  uint32_t x = 0;
  for (size_t i = 0; i < textGbk.size(); ++i) {
    const auto lead = static_cast<uint8_t>(textGbk[i]);
    // A lead byte that ends the text has no partner and is kept as a single byte, so the read of
    // the next byte below stays inside the text.
    const bool wide = lead >= 0x81 && i + 1 < textGbk.size();
    placed.push_back({wide ? lead * 256u + static_cast<uint8_t>(textGbk[++i]) : lead, x, wide});
    // With 24-pixel cells, one single byte and then one double-byte character start at 0 and 12,
    // and the line is 36 wide.
    x += wide ? cellPixels : cellPixels / 2;
  }
  *width = x;
  return placed;
}

PreviewLineImage RenderPreviewLine(std::string_view textGbk, const std::string& faceGbk, FaceStyle style) {
  const fontfile::GlyphTable& table = PreviewTable();
  const uint32_t cellPixels = table.cellPixels;
  style.height = static_cast<int>(cellPixels);

  PreviewLineImage image;
  const std::vector<PlacedCell> placed = PlaceCells(textGbk, cellPixels, &image.width);
  image.height = cellPixels;
  image.levels.assign(static_cast<size_t>(image.width) * image.height, 0);
  image.marks = NotInGameMarks(placed, cellPixels);

  const std::unique_ptr<GlyphDrawer> drawer = CreateGlyphDrawer(faceGbk, style);
  // The image already has its size, blank levels and marks, so a caller can still lay it out when
  // no drawer could be made.
  if (drawer == nullptr) return image;
  std::vector<uint8_t> cell(table.cellBytes);
  for (const PlacedCell& character : placed) {
    if (character.code == ' ' || (character.wide && MarkedNotInGame(image.marks, character.x))) continue;
    if (drawer->Draw(character.code, table, cell.data()) == nullptr) continue;
    for (uint32_t row = 0; row < cellPixels; ++row) {
      for (uint32_t column = 0; column < (character.wide ? cellPixels : cellPixels / 2); ++column) {
        image.levels[static_cast<size_t>(row) * image.width + character.x + column] =
            ReadCellPixel(cell.data(), table, column, row);
      }
    }
  }
  return image;
}

bool OnNotInGameFrame(const PreviewLineImage& line, uint32_t x, uint32_t y) {
  return std::any_of(line.marks.begin(), line.marks.end(), [&](const MarkedCell& mark) {
    if (mark.mark != CellMark::kNotInGame || mark.width == 0 || line.height == 0) return false;
    if (x < mark.x || x >= mark.x + mark.width || y >= line.height) return false;
    // A mark at x = 24 with width 24 has its side edges at columns 24 and 47.
    return x == mark.x || x == mark.x + mark.width - 1 || y == 0 || y == line.height - 1;
  });
}
