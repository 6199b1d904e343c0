/*
 * Builds a PNG file in memory: the signature, then a header chunk, one chunk of image data and an
 * end chunk. The two public encoders only choose the bytes per pixel and the colour type; the
 * shared one checks the size, puts a filter byte before each row and compresses all rows as one
 * stream.
 */
#include "util/GreyPng.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "util/Deflate.h"

namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Eight steps of the bit-reversed CRC-32 polynomial, one for each bit: 128 is halved seven
      // times to 1, and the eighth step gives 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Inverting on the way in and out lets a caller continue a checksum by passing the earlier result
// as crc.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = CrcTable()[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so the start is noted after the length
  // is written. It is an index because growing the vector may move its bytes.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc(&out[typeAt], 4 + data.size()));
}

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                               uint32_t bytesPerPixel, uint8_t colourType) {
  if (width == 0 || height == 0 || pixels.size() != size_t{width} * height * bytesPerPixel) {
    throw std::invalid_argument("a picture needs width × height pixels");
  }
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header.insert(header.end(), {8, colourType, 0, 0, 0});  // 8 bits, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", header);

  const size_t rowBytes = size_t{width} * bytesPerPixel;
  std::vector<uint8_t> raw;
  // Each row takes one byte more for its filter: a 3 × 2 colour picture gives (9 + 1) × 2 = 20
  // bytes.
  raw.reserve((rowBytes + 1) * height);
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
               pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
  }
  PutChunk(out, "IDAT", ZlibCompress(raw));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeGreyPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels) {
  return EncodePng(width, height, pixels, 1, 0);
}

std::vector<uint8_t> EncodeRgbPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels) {
  return EncodePng(width, height, pixels, 3, 2);
}
