#include "fontbuild/PreviewLine.h"

#include <algorithm>

#include "fontbuild/GlyphCell.h"

namespace {

const fontfile::GlyphTable& PreviewTable() { return fontfile::kGlyphTables[1]; }

}  // namespace

uint32_t PreviewCellPixels() { return PreviewTable().cellPixels; }

std::vector<PlacedCell> PlaceCells(std::string_view textGbk, uint32_t cellPixels, uint32_t* width) {
  std::vector<PlacedCell> placed;
  uint32_t x = 0;
  for (size_t i = 0; i < textGbk.size(); ++i) {
    const auto lead = static_cast<uint8_t>(textGbk[i]);
    const bool wide = lead >= 0x81 && i + 1 < textGbk.size();
    placed.push_back({wide ? lead * 256u + static_cast<uint8_t>(textGbk[++i]) : lead, x, wide});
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

  const std::unique_ptr<GlyphDrawer> drawer = CreateGlyphDrawer(faceGbk, style);
  if (drawer == nullptr) return image;
  std::vector<uint8_t> cell(table.cellBytes);
  for (const PlacedCell& character : placed) {
    if (character.code == ' ') continue;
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
