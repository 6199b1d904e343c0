/*
 * Adjusts the 16 ink levels of a drawn glyph cell with integer arithmetic. ToneCell unpacks the
 * cell to one level a byte, thickens it rightwards and then downwards, and packs it again through
 * a contrast curve from a table computed at compile time. ContrastLevel looks up the same table
 * for a single level.
 */
#include "fontbuild/GlyphTone.h"

#include <algorithm>
#include <array>
#include <vector>

#include "fontbuild/GlyphCell.h"

namespace {

constexpr int kTurningLevel = 5;

// round(numerator / denominator) for a positive denominator, halves away from zero.
constexpr int RoundedQuotient(int numerator, int denominator) {
  // Integer division truncates toward zero, so a negative numerator is rounded as its mirror
  // image: -24 / 15 gives -(63 / 30) = -2.
  return numerator >= 0 ? (2 * numerator + denominator) / (2 * denominator)
                        : -((-2 * numerator + denominator) / (2 * denominator));
}

constexpr uint8_t CurveLevel(int level, int contrast) {
  // Without this exit, level 0 at contrast -3 would become 5 - 2 = 3 and grey the empty
  // background.
  if (level == 0 || contrast == 0) return static_cast<uint8_t>(level);
  const int mapped = contrast > 0
                         ? RoundedQuotient(15 * (level - contrast), 15 - 3 * contrast)
                         : kTurningLevel + RoundedQuotient((level - kTurningLevel) * (15 + 3 * contrast), 15);
  return static_cast<uint8_t>(std::clamp(mapped, 0, 15));
}

using Curve = std::array<uint8_t, 16>;
constexpr std::array<Curve, kHighestContrast - kLowestContrast + 1> MakeCurves() {
  std::array<Curve, kHighestContrast - kLowestContrast + 1> curves{};
  for (int step = kLowestContrast; step <= kHighestContrast; ++step) {
    for (int level = 0; level < 16; ++level) curves[step - kLowestContrast][level] = CurveLevel(level, step);
  }
  return curves;
}
constexpr auto kCurves = MakeCurves();

inline void WriteCellPixel(uint8_t* cell, const fontfile::GlyphTable& table, uint32_t x, uint32_t y, uint8_t level) {
  // Two pixels share a byte, the even x in the low half; an even pixel's level above 15 would
  // spill into its neighbour.
  uint8_t& byte = cell[y * table.rowBytes + x / 2];
  byte = x % 2 == 0 ? static_cast<uint8_t>((byte & 0xF0) | level) : static_cast<uint8_t>((byte & 0x0F) | level << 4);
}

// A pen pass weight/4 of a pixel along one direction, over levels held one a byte.
void Thicken(std::vector<uint8_t>& levels, uint32_t size, int weight, bool down) {
  // Neighbours are read from this copy, so one pass moves ink by one pixel at most; read in place,
  // it would run on along the row or column.
  const std::vector<uint8_t> before = levels;
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      if (down ? y == 0 : x == 0) continue;
      const int a = before[y * size + x];
      const int neighbour = down ? before[(y - 1) * size + x] : before[y * size + x - 1];
      const int b = RoundedQuotient(neighbour * weight, 4);
      // With a = 6, a neighbour of 10 and weight 2, b is 5 and the pixel becomes 6 + 5 - 2 = 9.
      levels[y * size + x] = static_cast<uint8_t>(std::min(15, a + b - RoundedQuotient(a * b, 15)));
    }
  }
}

}  // namespace

uint8_t ContrastLevel(uint8_t level, int contrast) {
  if (!TableContrastAllowed(contrast) || level > 15) return level;
  return kCurves[contrast - kLowestContrast][level];
}

void ToneCell(uint8_t* cell, const fontfile::GlyphTable& table, int contrast, int weight) {
  if (!TableContrastAllowed(contrast) || !TableWeightAllowed(weight)) return;
  if (contrast == 0 && weight == 0) return;
  const uint32_t size = table.cellPixels;
  std::vector<uint8_t> levels(static_cast<size_t>(size) * size);
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) levels[y * size + x] = ReadCellPixel(cell, table, x, y);
  }
  if (weight != 0) {
    Thicken(levels, size, weight, false);
    Thicken(levels, size, weight, true);
  }
  // The curve for contrast 0 maps each level to itself, so a change of weight alone passes through
  // it unaltered.
  const Curve& curve = kCurves[contrast - kLowestContrast];
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) WriteCellPixel(cell, table, x, y, curve[levels[y * size + x]]);
  }
}
