/*
 * Round-trips byte sequences through ZlibCompress and zlib's own uncompress, then bounds the size
 * of a flat picture's stream. The inputs come from formulas or fixed seeds, so a failure repeats
 * from run to run.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "util/Deflate.h"

namespace {

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream, size_t size) {
  std::vector<uint8_t> raw(size + 1);  // one spare byte: a stream that inflates to more shows itself
  uLongf length = raw.size();
  // On entry length is the room in raw, on return the number of bytes written; the resize below
  // cuts raw to it so that the comparison sees the true size.
  EXPECT_EQ(uncompress(raw.data(), &length, stream.data(), stream.size()), Z_OK);
  raw.resize(length);
  return raw;
}

std::vector<uint8_t> Random(size_t size, uint32_t seed, int alphabet) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() % alphabet);
  return bytes;
}

TEST(Deflate, ZlibInflatesEveryKindOfInputBackExactly) {
  std::vector<uint8_t> rows;  // a picture's rows: flat band, ink, repeated lines
  for (int y = 0; y < 300; ++y) {
    // Tiles of 24 by 24: where the tile numbers add up to a multiple of 3, as at x = 0, y = 0, the
    // bytes vary, elsewhere they are 14.
    for (int x = 0; x < 700; ++x) rows.push_back(static_cast<uint8_t>((x / 24 + y / 24) % 3 == 0 ? x ^ y : 14));
  }
  std::vector<uint8_t> farRepeat = Random(40000, 7, 256);  // a repeat beyond the 32 KiB window
  farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.begin() + 5000);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"two bytes", {0xFF, 0x00}},
      {"one value, longer than a match", std::vector<uint8_t>(100000, 0xEE)},
      {"random, every byte value", Random(70000, 1, 256)},
      {"random, few values", Random(70000, 2, 3)},
      {"picture rows", rows},
      {"repeat beyond the window", farRepeat},
  };
  for (const auto& [name, raw] : cases) {
    EXPECT_EQ(Inflate(ZlibCompress(raw), raw.size()), raw) << name;
  }
}

TEST(Deflate, FlatPicturesShrinkManyTimesOver) {
  std::vector<uint8_t> band;
  for (int i = 0; i < 600 * 400; ++i) band.insert(band.end(), {14, 11, 18});
  // The band is 600 * 400 * 3 = 720,000 bytes, so the stream must stay below 14,400.
  EXPECT_LT(ZlibCompress(band).size() * 50, band.size());
}

}  // namespace
