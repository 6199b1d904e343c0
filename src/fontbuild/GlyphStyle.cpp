/*
 * Makes bold and italic from a regular glyph's coverage bitmap (levels 0 to 16). Both functions
 * build a new, wider bitmap with its own pitch and then replace the caller's glyph with it. They
 * read the source through At, which gives 0 outside the box, so edge pixels need no special case.
 */
#include "fontbuild/GlyphStyle.h"

#include <algorithm>

#include "fontbuild/GlyphCell.h"

namespace {

uint8_t At(const OwnedGlyph& glyph, uint32_t pitch, int64_t x, uint32_t row) {
  if (x < 0 || x >= static_cast<int64_t>(glyph.blackBoxX)) return 0;
  const uint64_t index = static_cast<uint64_t>(row) * pitch + static_cast<uint64_t>(x);
  return index < glyph.bits.size() ? std::min<uint8_t>(glyph.bits[index], 16) : 0;
}

// Rounds down for a positive b, where plain division rounds toward zero: -32 / 256 gives -1, which
// keeps SlantGlyph's fraction within 0 to 255.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Row shift in 1/256 pixel: a quarter of the row centre's height above the pivot.
int64_t RowShift(int32_t originY, uint32_t row, int32_t pivotY) {
  // With originY 20 and pivotY 8, row 0 moves right by 736 (2 pixels and 224/256) and row 19 by
  // -480, to the left.
  return (2 * (static_cast<int64_t>(originY) - row - pivotY) - 1) * 32;
}

}  // namespace

void EmboldenGlyph(OwnedGlyph& glyph) {
  if (glyph.bits.empty()) return;
  const uint32_t pitch = GlyphPitch(glyph.blackBoxX);
  OwnedGlyph bold;
  bold.blackBoxX = glyph.blackBoxX + 1;
  bold.blackBoxY = glyph.blackBoxY;
  bold.originX = glyph.originX;
  bold.originY = glyph.originY;
  const uint32_t boldPitch = GlyphPitch(bold.blackBoxX);
  bold.bits.assign(static_cast<size_t>(boldPitch) * bold.blackBoxY, 0);
  for (uint32_t row = 0; row < glyph.blackBoxY; ++row) {
    for (uint32_t x = 0; x < bold.blackBoxX; ++x) {
      const int a = At(glyph, pitch, x, row), b = At(glyph, pitch, static_cast<int64_t>(x) - 1, row);
      // Joins each pixel with its left neighbour without passing full coverage: 8 and 8 give 12,
      // 16 with anything stays 16.
      bold.bits[static_cast<size_t>(row) * boldPitch + x] = static_cast<uint8_t>(std::min(16, a + b - (a * b + 8) / 16));
    }
  }
  glyph = std::move(bold);
}

void SlantGlyph(OwnedGlyph& glyph, int32_t pivotY) {
  if (glyph.bits.empty() || glyph.blackBoxY == 0) return;
  const uint32_t pitch = GlyphPitch(glyph.blackBoxX);
  int64_t lowest = 0, highest = 0;
  for (uint32_t row = 0; row < glyph.blackBoxY; ++row) {
    const int64_t whole = FloorDiv(RowShift(glyph.originY, row, pivotY), 256);
    lowest = row == 0 ? whole : std::min(lowest, whole);
    highest = row == 0 ? whole : std::max(highest, whole);
  }
  OwnedGlyph slanted;
  // The last extra column takes the fractional spill of the rightmost pixel, so the write to
  // sums[to + 1] stays in range. Shifts from -2 to 2 widen 10 columns to 15.
  slanted.blackBoxX = glyph.blackBoxX + static_cast<uint32_t>(highest - lowest) + 1;
  slanted.blackBoxY = glyph.blackBoxY;
  slanted.originX = glyph.originX + static_cast<int32_t>(lowest);
  slanted.originY = glyph.originY;
  const uint32_t slantedPitch = GlyphPitch(slanted.blackBoxX);
  slanted.bits.assign(static_cast<size_t>(slantedPitch) * slanted.blackBoxY, 0);
  std::vector<int> sums(slanted.blackBoxX);
  for (uint32_t row = 0; row < glyph.blackBoxY; ++row) {
    const int64_t shift = RowShift(glyph.originY, row, pivotY);
    const int64_t whole = FloorDiv(shift, 256);
    const int fraction = static_cast<int>(shift - whole * 256);
    std::fill(sums.begin(), sums.end(), 0);
    for (uint32_t x = 0; x < glyph.blackBoxX; ++x) {
      const int value = At(glyph, pitch, x, row);
      const size_t to = static_cast<size_t>(x + whole - lowest);
      // A pixel is split between two columns by the fraction: 16 at 224/256 leaves 2 here and 14
      // in the next.
      sums[to] += value * (256 - fraction);
      sums[to + 1] += value * fraction;
    }
    for (uint32_t x = 0; x < slanted.blackBoxX; ++x) {
      slanted.bits[static_cast<size_t>(row) * slantedPitch + x] = static_cast<uint8_t>(std::min(16, (sums[x] + 128) >> 8));
    }
  }
  glyph = std::move(slanted);
}
