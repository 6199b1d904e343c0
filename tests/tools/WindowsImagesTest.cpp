/*
 * Checks the encoders for Windows bitmaps and icons, and the scaling behind them, by reading the
 * produced bytes back at their fixed offsets. Small uniform or two-part pictures are built in
 * memory with rows from the top down, then encoded, and the tests look for the stored form:
 * little-endian numbers, bottom row first, blue before red, rows padded to four bytes. The icon
 * tests also follow the directory's offsets to each image and check which source picture it was
 * made from.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "WindowsImages.h"

namespace {

// The top byte is cast before the shift because a promoted int shifted by 24 could run into the
// sign bit.
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

RgbaImage Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  RgbaImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, a});
  return image;
}

// Copies four bytes whatever the list holds, so it must have r, g, b and a; x and y are not
// checked against the image.
void SetPixel(RgbaImage& image, int x, int y, std::initializer_list<uint8_t> rgba) {
  std::memcpy(&image.pixels[(static_cast<size_t>(y) * image.width + x) * 4], rgba.begin(), 4);
}

TEST(WindowsImages, BackgroundBitmapLayout) {
  // The size is 1024 × 3 = 3072 bytes a row, times 768 rows = 2359296, plus the 40-byte info
  // header and 2 closing bytes that bring the file to a multiple of four.
  const std::vector<uint8_t> file = EncodeBitmapFile(Filled(1024, 768, 10, 20, 30, 255));
  // The resource keeps everything after the 14-byte file header.
  EXPECT_EQ(file.size() - 14, 2359338u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(Read32(file, 2), file.size());
  EXPECT_EQ(Read32(file, 10), 54u);
  EXPECT_EQ(Read32(file, 14), 40u);
  EXPECT_EQ(Read32(file, 18), 1024u);
  EXPECT_EQ(Read32(file, 22), 768u) << "positive height: bottom-up";
  EXPECT_EQ(Read16(file, 26), 1u);
  EXPECT_EQ(Read16(file, 28), 24u);
  EXPECT_EQ(Read32(file, 30), 0u);
  EXPECT_EQ(Read32(file, 38), 11813u);
  EXPECT_EQ(Read32(file, 42), 11813u);
  EXPECT_EQ(Read32(file, 46), 0u) << "no colour table";
  EXPECT_EQ(file.size() % 4, 0u);
}

TEST(WindowsImages, BitmapRowsAreBottomUpBgrAndPadded) {
  RgbaImage image = Filled(3, 2, 0, 0, 0, 255);
  SetPixel(image, 0, 0, {1, 2, 3, 255});  // top left
  SetPixel(image, 2, 1, {7, 8, 9, 255});  // bottom right
  const std::vector<uint8_t> file = EncodeBitmapFile(image);
  const size_t rowBytes = 12;  // 9 bytes of pixels, padded to four
  ASSERT_EQ(file.size(), 54 + 2 * rowBytes + 2);
  // First row stored is the bottom one.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54 + 6, file.begin() + 54 + 9),
            (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54 + rowBytes, file.begin() + 54 + rowBytes + 3),
            (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ(file[54 + 9], 0) << "padding";
}

TEST(WindowsImages, ScalingAveragesAndTransparentPixelsLendNoColour) {
  RgbaImage image = Filled(4, 2, 0, 0, 0, 0);
  SetPixel(image, 0, 0, {255, 0, 0, 255});
  for (int y = 0; y < 2; ++y) {
    for (int x = 2; x < 4; ++x) SetPixel(image, x, y, {x == 2 ? uint8_t{0} : uint8_t{200}, 0, 100, 255});
  }
  // Each target pixel averages a block of 2 × 2. On the left one of four pixels is opaque, so
  // alpha is 255 / 4 = 63.75 → 64, while red stays 255 because colour is weighted by alpha. On the
  // right, red 0 and 200 average to 100.
  const RgbaImage half = Scale(image, 2, 1);
  EXPECT_EQ(std::vector<uint8_t>(half.pixels.begin(), half.pixels.begin() + 4),
            (std::vector<uint8_t>{255, 0, 0, 64}));
  EXPECT_EQ(std::vector<uint8_t>(half.pixels.begin() + 4, half.pixels.end()),
            (std::vector<uint8_t>{100, 0, 100, 255}));
  // Sizes that do not divide evenly still cover every source pixel once.
  const RgbaImage odd = Scale(Filled(5, 5, 40, 80, 120, 255), 3, 3);
  for (size_t i = 0; i < odd.pixels.size(); i += 4) {
    EXPECT_EQ(std::vector<uint8_t>(odd.pixels.begin() + i, odd.pixels.begin() + i + 4),
              (std::vector<uint8_t>{40, 80, 120, 255}));
  }
}

TEST(WindowsImages, IconDirectoryAndImages) {
  // Left half pure red and opaque, right half transparent.
  RgbaImage source = Filled(32, 32, 0, 0, 0, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 16; ++x) SetPixel(source, x, y, {255, 0, 0, 255});
  }
  // At half size the red edge falls exactly between pixels 7 and 8, so scaling to 16 mixes no
  // colours.
  const std::vector<IconImageFormat> formats = {{32, 4}, {16, 8}, {16, 32}};
  const std::vector<uint8_t> file = EncodeIconFile({source}, formats);
  EXPECT_EQ(Read16(file, 0), 0);
  EXPECT_EQ(Read16(file, 2), 1) << "an icon, not a cursor";
  ASSERT_EQ(Read16(file, 4), 3);

  struct Expected {
    int size, bits, colourCount, paletteEntries;
  };
  // The directory's colour count is one byte and cannot hold 256, so the 8-bit image states 0
  // though its palette has 256 entries.
  const Expected expected[] = {{32, 4, 16, 16}, {16, 8, 0, 256}, {16, 32, 0, 0}};
  uint32_t nextOffset = 6 + 3 * 16;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const size_t entry = 6 + 16 * i;
    const Expected& e = expected[i];
    EXPECT_EQ(file[entry], e.size);
    EXPECT_EQ(file[entry + 1], e.size);
    EXPECT_EQ(file[entry + 2], e.colourCount);
    EXPECT_EQ(Read16(file, entry + 4), 1);
    EXPECT_EQ(Read16(file, entry + 6), e.bits);
    const uint32_t bytes = Read32(file, entry + 8);
    const uint32_t offset = Read32(file, entry + 12);
    EXPECT_EQ(offset, nextOffset);
    nextOffset = offset + bytes;

    // Rows are padded to 32 bits. For 32 pixels at 4 bits that is 16 bytes of colour and 4 of
    // mask, so the image takes 40 + 64 + 20 × 32 = 744 bytes.
    const uint32_t colourRow = ((e.size * e.bits + 31) / 32) * 4;
    const uint32_t maskRow = ((e.size + 31) / 32) * 4;
    EXPECT_EQ(bytes, 40 + 4 * e.paletteEntries + (colourRow + maskRow) * e.size);
    EXPECT_EQ(Read32(file, offset + 4), static_cast<uint32_t>(e.size));
    EXPECT_EQ(Read32(file, offset + 8), static_cast<uint32_t>(2 * e.size)) << "colour and mask rows";
    EXPECT_EQ(Read16(file, offset + 14), e.bits);

    // Bottom row, leftmost pixel is red; rightmost is transparent: masked, and black below the mask.
    const size_t pixels = offset + 40 + 4 * e.paletteEntries;
    // The mask follows the colour rows, one bit per pixel with the leftmost in the top bit; a set
    // bit means transparent. Colour under a set bit must be black, as Windows combines it with the
    // screen by XOR.
    const size_t mask = pixels + colourRow * e.size;
    EXPECT_EQ(file[mask] & 0x80, 0) << "left pixel is ink";
    EXPECT_NE(file[mask + (e.size - 1) / 8] & (0x80 >> ((e.size - 1) % 8)), 0) << "right pixel is masked";
    if (e.bits == 4) {
      EXPECT_EQ(file[pixels] >> 4, 9) << "standard red";
      EXPECT_EQ(file[pixels + colourRow - 1] & 0x0F, 0);
    } else if (e.bits == 8) {
      // The palette's order is left open: the index is read from the pixel and its colour looked
      // up, four bytes an entry.
      const uint8_t index = file[pixels];
      const size_t colour = offset + 40 + 4 * index;
      EXPECT_EQ(std::vector<uint8_t>(file.begin() + colour, file.begin() + colour + 3),
                (std::vector<uint8_t>{0, 0, 255}));
    } else {
      EXPECT_EQ(std::vector<uint8_t>(file.begin() + pixels, file.begin() + pixels + 4),
                (std::vector<uint8_t>{0, 0, 255, 255}));
      EXPECT_EQ(file[pixels + (e.size - 1) * 4 + 3], 0) << "alpha kept";
    }
  }
  EXPECT_EQ(nextOffset, file.size());
  EXPECT_THROW(EncodeIconFile({source}, {{16, 24}}), std::invalid_argument);
}

TEST(WindowsImages, IconImagesTakeThePictureDrawnAtTheirSize) {
  // Three pictures told apart by colour; 32 bits keep the colour exactly.
  const std::vector<RgbaImage> sources = {Filled(64, 64, 10, 0, 0, 255), Filled(16, 16, 20, 0, 0, 255),
                                          Filled(48, 48, 30, 0, 0, 255)};
  struct Case {
    int size;
    uint8_t red;
  };
  // A picture of the exact size wins, then the smallest larger one (32 takes 48, 8 takes 16), then
  // the largest there is (128 takes 64). The sources are unsorted, so their order cannot give the
  // right answer by chance.
  for (const Case& c : {Case{16, 20}, Case{48, 30}, Case{32, 30}, Case{64, 10}, Case{128, 10}, Case{8, 20}}) {
    const std::vector<uint8_t> file = EncodeIconFile(sources, {{c.size, 32}});
    const uint32_t offset = Read32(file, 6 + 12);
    // At 32 bits no palette follows the 40-byte header, and red is the third byte of a pixel.
    EXPECT_EQ(file[offset + 40 + 2], c.red) << c.size;
  }
  EXPECT_THROW(EncodeIconFile({}, {{16, 32}}), std::invalid_argument);
}

}  // namespace
