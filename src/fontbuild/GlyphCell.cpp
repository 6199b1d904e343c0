#include "fontbuild/GlyphCell.h"

#include <algorithm>
#include <cstring>

namespace {

// The rasteriser's scale runs to 16; the cell's to 15.
inline uint8_t Level(uint8_t coverage) { return coverage < 15 ? coverage : 15; }

}  // namespace

void DrawGlyphIntoCell(uint8_t* cell, const fontfile::GlyphTable& table, int32_t ascent, const GlyphBitmap& glyph) {
  std::memset(cell, 0, table.cellBytes);
  if (glyph.bits == nullptr || glyph.bitSize == 0) return;
  const uint64_t pitch = GlyphPitch(glyph.blackBoxX);
  // Horizontal placement moves in whole pixel pairs; division truncates toward zero.
  const int64_t firstByte = glyph.originX / 2;
  const int64_t firstRow = static_cast<int64_t>(ascent) - glyph.originY;

  // The source rows and byte pairs that land inside the cell, worked out once per glyph.
  const int64_t rowBegin = std::max<int64_t>(0, -firstRow);
  const int64_t rowEnd = std::min<int64_t>(glyph.blackBoxY, static_cast<int64_t>(table.cellPixels) - firstRow);
  const int64_t pairBegin = std::max<int64_t>(0, -firstByte);
  const int64_t pairEnd = std::min<int64_t>(static_cast<int64_t>(pitch / 2),
                                            static_cast<int64_t>(table.rowBytes) - firstByte);
  for (int64_t row = rowBegin; row < rowEnd; ++row) {
    const uint64_t rowStart = static_cast<uint64_t>(row) * pitch;
    if (rowStart >= glyph.bitSize) break;
    // A short last row reads as 0 beyond the bytes there are.
    const int64_t available = static_cast<int64_t>(std::min<uint64_t>(glyph.bitSize - rowStart, pitch));
    const uint8_t* source = glyph.bits + rowStart;
    const int64_t targetRow = (firstRow + row) * static_cast<int64_t>(table.rowBytes) + firstByte;
    // Whole pairs first, in a loop the compiler can vectorise; then any pair the short row cuts.
    const int64_t wholePairs = std::min(pairEnd, available / 2);
    int64_t pair = pairBegin;
    for (; pair < wholePairs; ++pair) {
      cell[targetRow + pair] = static_cast<uint8_t>(Level(source[2 * pair + 1]) << 4 | Level(source[2 * pair]));
    }
    for (; pair < pairEnd; ++pair) {
      const int64_t x = 2 * pair;
      const uint8_t left = x < available ? Level(source[x]) : 0;
      const uint8_t right = x + 1 < available ? Level(source[x + 1]) : 0;
      cell[targetRow + pair] = static_cast<uint8_t>(right << 4 | left);
    }
  }
}

bool CellHasInk(const uint8_t* cell, const fontfile::GlyphTable& table) {
  return std::any_of(cell, cell + table.cellBytes, [](uint8_t pair) { return pair != 0; });
}

void InkCount::Add(uint32_t gbkCode, const uint8_t* cell, const fontfile::GlyphTable& table) {
  if (gbkCode == 0xA1A1) return;
  ++drawn;
  if (!CellHasInk(cell, table)) ++blank;
}
