#include "fontbuild/GlyphCell.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fontfile::GlyphTable;
using fontfile::kGlyphTables;

const GlyphTable& kSmall = kGlyphTables[0];  // 20 × 20, 10 bytes a row

// A bitmap of the given black box, every pixel of value v, rows padded to the pitch with padValue.
std::vector<uint8_t> Solid(uint32_t width, uint32_t height, uint8_t value, uint8_t padValue = 0) {
  const uint32_t pitch = GlyphPitch(width);
  std::vector<uint8_t> bits(pitch * height, padValue);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) bits[y * pitch + x] = value;
  return bits;
}

GlyphBitmap Glyph(const std::vector<uint8_t>& bits, uint32_t w, uint32_t h, int32_t ox, int32_t oy) {
  return GlyphBitmap{w, h, ox, oy, bits.data(), static_cast<uint32_t>(bits.size())};
}

// Which cell pixels got ink: a picture of the cell as rows of '.' and '#'.
std::vector<std::string> Picture(const std::vector<uint8_t>& cell, const GlyphTable& table) {
  std::vector<std::string> rows;
  for (uint32_t y = 0; y < table.cellPixels; ++y) {
    std::string row;
    for (uint32_t x = 0; x < table.cellPixels; ++x) {
      const uint8_t byte = cell[y * table.rowBytes + x / 2];
      row += ((x % 2 == 0 ? byte & 0x0F : byte >> 4) != 0) ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(GlyphCell, PacksPairsLowNibbleLeftAndClampsSixteen) {
  const std::vector<uint8_t> bits = {3, 12, 16, 15};
  std::vector<uint8_t> cell(kSmall.cellBytes, 0xAA);
  DrawGlyphIntoCell(cell.data(), kSmall, 1, Glyph(bits, 4, 1, 0, 1));
  EXPECT_EQ(cell[0], 0xC3);
  EXPECT_EQ(cell[1], 0xFF) << "16 and 15 both become full ink";
  for (size_t i = 2; i < cell.size(); ++i) ASSERT_EQ(cell[i], 0) << "the rest of the cell is cleared, byte " << i;
}

TEST(GlyphCell, WorkedExamplePlacement) {
  // Ascent 18, black box 17 × 16, origin (1, 16): rows 2..17, the 20 pitch columns on bytes 0..9.
  const auto bits = Solid(17, 16, 9, 5);
  std::vector<uint8_t> cell(kSmall.cellBytes);
  DrawGlyphIntoCell(cell.data(), kSmall, 18, Glyph(bits, 17, 16, 1, 16));
  for (uint32_t row = 0; row < 20; ++row) {
    for (uint32_t byte = 0; byte < 10; ++byte) {
      const uint8_t expected = row < 2 || row > 17 ? 0 : byte < 8 ? 0x99 : byte == 8 ? 0x59 : 0x55;
      ASSERT_EQ(cell[row * 10 + byte], expected) << "row " << row << " byte " << byte;
    }
  }
}

TEST(GlyphCell, HorizontalOriginMovesInPairs) {
  const auto bits = Solid(2, 1, 7);
  struct Case {
    int32_t originX;
    int expectedByte;  // -1: nothing lands
  };
  const std::vector<Case> cases = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {-1, 0}, {-2, -1}, {-3, -1}, {18, 9}, {20, -1}};
  for (const Case& c : cases) {
    std::vector<uint8_t> cell(kSmall.cellBytes);
    DrawGlyphIntoCell(cell.data(), kSmall, 5, Glyph(bits, 2, 1, c.originX, 0));
    for (int byte = 0; byte < 10; ++byte) {
      EXPECT_EQ(cell[5 * 10 + byte], byte == c.expectedByte ? 0x77 : 0) << "origin " << c.originX << " byte " << byte;
    }
  }
}

TEST(GlyphCell, CutAtEveryEdgeWithoutTouchingNeighbours) {
  // A 24 × 24 block over a 20 × 20 cell, shifted past each edge in turn.
  const auto bits = Solid(24, 24, 15);
  struct Case {
    int32_t originX, originY;
    int firstRow, lastRow, firstCol, lastCol;
  };
  const int32_t ascent = 16;
  const std::vector<Case> cases = {
      {-4, 20, 0, 19, 0, 19},   // covers everything, top above the cell
      {10, 16, 0, 19, 10, 19},  // right edge
      {-16, 16, 0, 19, 0, 7},   // left edge: 24 − 16 columns remain
      {0, 30, 0, 9, 0, 19},     // top: rows from −14, the last 10 remain
      {0, 0, 16, 19, 0, 19},    // bottom: first row at 16
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> storage(kSmall.cellBytes * 3, 0x11);
    uint8_t* cell = storage.data() + kSmall.cellBytes;
    DrawGlyphIntoCell(cell, kSmall, ascent, Glyph(bits, 24, 24, c.originX, c.originY));
    const std::vector<uint8_t> drawn(cell, cell + kSmall.cellBytes);
    const auto picture = Picture(drawn, kSmall);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool ink = y >= c.firstRow && y <= c.lastRow && x >= c.firstCol && x <= c.lastCol;
        ASSERT_EQ(picture[y][x] == '#', ink) << "origin (" << c.originX << "," << c.originY << ") at " << x << "," << y;
      }
    }
    for (uint32_t i = 0; i < kSmall.cellBytes; ++i) {
      ASSERT_EQ(storage[i], 0x11);
      ASSERT_EQ(storage[2 * kSmall.cellBytes + i], 0x11);
    }
  }
}

TEST(GlyphCell, EmptyAndShortBitmaps) {
  std::vector<uint8_t> cell(kSmall.cellBytes, 0x5A);
  DrawGlyphIntoCell(cell.data(), kSmall, 18, GlyphBitmap{0, 0, 0, 0, nullptr, 0});
  EXPECT_EQ(std::vector<uint8_t>(kSmall.cellBytes, 0), cell) << "an empty glyph clears its cell";

  // Bytes missing from a short buffer count as 0.
  const std::vector<uint8_t> bits = {9, 9, 9};
  DrawGlyphIntoCell(cell.data(), kSmall, 1, GlyphBitmap{4, 2, 0, 1, bits.data(), 3});
  EXPECT_EQ(cell[0], 0x99);
  EXPECT_EQ(cell[1], 0x09);
  EXPECT_EQ(cell[10], 0x00);
}

}  // namespace
