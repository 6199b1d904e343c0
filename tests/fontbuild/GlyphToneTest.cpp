// Contrast and weight on drawn cells: 0 leaves every byte, the curve keeps the order of the levels and
// spreads them further at every step, weight adds ink a quarter pixel a step.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphTone.h"

namespace {

const fontfile::GlyphTable& kTable = fontfile::kGlyphTables[0];  // 20 px cells

std::vector<uint8_t> RandomCell(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> cell(kTable.cellBytes);
  for (uint8_t& byte : cell) byte = static_cast<uint8_t>(random() & 0xFF);
  return cell;
}

void SetPixel(std::vector<uint8_t>& cell, uint32_t x, uint32_t y, uint8_t level) {
  uint8_t& byte = cell[y * kTable.rowBytes + x / 2];
  byte = x % 2 == 0 ? static_cast<uint8_t>((byte & 0xF0) | level) : static_cast<uint8_t>((byte & 0x0F) | level << 4);
}

int Ink(const std::vector<uint8_t>& cell) {
  int sum = 0;
  for (uint32_t y = 0; y < kTable.cellPixels; ++y)
    for (uint32_t x = 0; x < kTable.cellPixels; ++x) sum += ReadCellPixel(cell.data(), kTable, x, y);
  return sum;
}

TEST(GlyphTone, ZeroLeavesEveryByteAndOutOfRangeStepsChangeNothing) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const std::vector<uint8_t> drawn = RandomCell(seed);
    for (const auto& [contrast, weight] : {std::pair{0, 0}, {4, 0}, {-4, 0}, {0, 4}, {0, -1}, {2, 9}}) {
      std::vector<uint8_t> cell = drawn;
      ToneCell(cell.data(), kTable, contrast, weight);
      EXPECT_EQ(cell, drawn) << "contrast " << contrast << ", weight " << weight;
    }
  }
}

TEST(GlyphTone, TheContrastCurveKeepsOrderAndSpreadsWithEachStep) {
  for (int step = kLowestContrast; step <= kHighestContrast; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(ContrastLevel(0, step), 0) << "an empty pixel stays empty";
    EXPECT_EQ(ContrastLevel(5, step), 5) << "the turning level";
    for (uint8_t level = 1; level < 16; ++level) {
      EXPECT_LE(ContrastLevel(level - 1, step), ContrastLevel(level, step)) << "level " << int{level};
      if (step == kLowestContrast) continue;
      // Above the turning level every step darkens or keeps; below it, lightens or keeps.
      if (level > 5) {
        EXPECT_GE(ContrastLevel(level, step), ContrastLevel(level, step - 1)) << int{level};
      } else if (level < 5) {
        EXPECT_LE(ContrastLevel(level, step), ContrastLevel(level, step - 1)) << int{level};
      }
    }
  }
  // The curve's ends as the help and the guide give them.
  const uint8_t plusThree[16] = {0, 0, 0, 0, 3, 5, 8, 10, 13, 15, 15, 15, 15, 15, 15, 15};
  const uint8_t minusThree[16] = {0, 3, 4, 4, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 9, 9};
  for (uint8_t level = 0; level < 16; ++level) {
    EXPECT_EQ(ContrastLevel(level, 3), plusThree[level]) << int{level};
    EXPECT_EQ(ContrastLevel(level, -3), minusThree[level]) << int{level};
    EXPECT_EQ(ContrastLevel(level, 0), level);
  }
}

TEST(GlyphTone, WeightThickensAQuarterPixelAStepRightAndDown) {
  // A thin grey stroke: one column at level 9, rows 4 to 15, and one row at level 9, columns 2 to 17.
  std::vector<uint8_t> stroke(kTable.cellBytes, 0);
  for (uint32_t y = 4; y < 16; ++y) SetPixel(stroke, 10, y, 9);
  for (uint32_t x = 2; x < 18; ++x) SetPixel(stroke, x, 8, 9);
  int before = Ink(stroke);
  for (int weight = 1; weight <= kHighestWeight; ++weight) {
    SCOPED_TRACE(weight);
    std::vector<uint8_t> cell = stroke;
    ToneCell(cell.data(), kTable, 0, weight);
    EXPECT_GT(Ink(cell), before) << "more ink at each step";
    before = Ink(cell);
    // Right of the vertical stroke's first row (nothing above it) the pen leaves weight/4 of the stroke,
    // rounded; left of it nothing.
    EXPECT_EQ(ReadCellPixel(cell.data(), kTable, 11, 4), (9 * weight * 2 + 4) / 8);
    EXPECT_EQ(ReadCellPixel(cell.data(), kTable, 9, 12), 0);
    // Below the horizontal stroke's first column likewise, and nothing above the stroke.
    EXPECT_EQ(ReadCellPixel(cell.data(), kTable, 2, 9), (9 * weight * 2 + 4) / 8);
    EXPECT_EQ(ReadCellPixel(cell.data(), kTable, 4, 7), 0);
    // Where the pen passes along a grey stroke, the stroke darkens.
    EXPECT_GT(ReadCellPixel(cell.data(), kTable, 10, 12), 9);
  }
  // Ink at the right and bottom edges is cut, never wrapped into the next row.
  std::vector<uint8_t> edge(kTable.cellBytes, 0);
  for (uint32_t y = 0; y < kTable.cellPixels; ++y) SetPixel(edge, kTable.cellPixels - 1, y, 15);
  ToneCell(edge.data(), kTable, 0, 3);
  for (uint32_t y = 0; y < kTable.cellPixels; ++y) EXPECT_EQ(ReadCellPixel(edge.data(), kTable, 0, y), 0);
}

TEST(GlyphTone, ContrastAfterWeightOnEveryPixel) {
  const std::vector<uint8_t> drawn = RandomCell(7);
  std::vector<uint8_t> weighted = drawn;
  ToneCell(weighted.data(), kTable, 0, 2);
  std::vector<uint8_t> both = drawn;
  ToneCell(both.data(), kTable, 2, 2);
  for (uint32_t y = 0; y < kTable.cellPixels; ++y) {
    for (uint32_t x = 0; x < kTable.cellPixels; ++x) {
      EXPECT_EQ(ReadCellPixel(both.data(), kTable, x, y),
                ContrastLevel(ReadCellPixel(weighted.data(), kTable, x, y), 2));
    }
  }
}

}  // namespace
