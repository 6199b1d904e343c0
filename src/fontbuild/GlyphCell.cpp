#include "fontbuild/GlyphCell.h"

#include <algorithm>
#include <cstring>

namespace {

uint8_t Coverage(const GlyphBitmap& glyph, uint64_t index) {
  if (glyph.bits == nullptr || index >= glyph.bitSize) return 0;
  // The rasteriser's scale runs to 16; the cell's to 15.
  return std::min<uint8_t>(glyph.bits[index], 15);
}

}  // namespace

void DrawGlyphIntoCell(uint8_t* cell, const fontfile::GlyphTable& table, int32_t ascent, const GlyphBitmap& glyph) {
  std::memset(cell, 0, table.cellBytes);
  const uint32_t pitch = GlyphPitch(glyph.blackBoxX);
  // Horizontal placement moves in whole pixel pairs; division truncates toward zero.
  const int64_t firstByte = glyph.originX / 2;
  for (uint32_t row = 0; row < glyph.blackBoxY; ++row) {
    const int64_t cellRow = static_cast<int64_t>(ascent) - glyph.originY + row;
    if (cellRow < 0 || cellRow >= static_cast<int64_t>(table.cellPixels)) continue;
    for (uint32_t x = 0; x < pitch; x += 2) {
      const int64_t cellByte = firstByte + x / 2;
      if (cellByte < 0 || cellByte >= static_cast<int64_t>(table.rowBytes)) continue;
      const uint64_t source = static_cast<uint64_t>(row) * pitch + x;
      const uint8_t left = Coverage(glyph, source);
      const uint8_t right = Coverage(glyph, source + 1);
      cell[cellRow * table.rowBytes + cellByte] = static_cast<uint8_t>(right << 4 | left);
    }
  }
}
