/*
 * Turns straight RGBA pictures into the bytes of Windows bitmap and icon files, built up in memory
 * by appending to byte vectors. An icon file is made by picking a source picture per format,
 * scaling it when the size differs, and encoding it as header, palette, colour rows and mask; the
 * directory in front is written from the finished images' lengths. The bitmap path shares the
 * header and row-padding helpers but needs neither palette nor mask. Nothing is kept between
 * calls, and bad icon formats, an empty source list or empty scaling sizes are reported by
 * std::invalid_argument.
 */
#include "WindowsImages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

constexpr uint32_t kPixelsPerMetre = 11813;
constexpr int kOpaqueAlpha = 128;  // at least this much alpha counts as ink in a 1-bit mask

// Low byte first, as Windows files need on whatever machine this runs; bits above the sixteenth
// are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
// The low half must go first to keep the whole value little-endian: 11813 (0x2E25) becomes 25 2E
// 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Rows are padded to whole 32-bit units. A 48-pixel mask row needs 6 bytes but takes (48 + 31) /
// 32 = 2 units, so 8 bytes.
uint32_t RowBytes(int width, int bitsPerPixel) {
  return ((static_cast<uint32_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

// The positive height declares the rows bottom-up, so callers must write the last row first. A
// `coloursUsed` of 0 stands for the full palette of the depth, which obliges the 4-bit palette to
// have exactly 16 entries and the 8-bit one 256.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bitsPerPixel, uint32_t imageSize,
                   uint32_t pixelsPerMetre, uint32_t coloursUsed) {
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bitsPerPixel));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, pixelsPerMetre);
  Put32(out, pixelsPerMetre);
  Put32(out, coloursUsed);
  Put32(out, 0);
}

struct Rgb {
  uint8_t r, g, b;
};

// Black has to stay at index 0, because transparent pixels are stored as that index.
std::vector<Rgb> StandardSixteenColours() {
  return {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
          {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
          {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
}

// The cube gives 216 colours, with black first, and the greys 40 more: 256 in all, just what a
// one-byte index can address.
std::vector<Rgb> CubeAndGreys() {
  std::vector<Rgb> palette;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        palette.push_back(
            {static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(b * 51)});
      }
    }
  }
  // Greys between the cube's own, which catch the anti-aliased edges of dark shapes on light ones.
  for (int i = 1; i <= 40; ++i) {
    // Dividing by 41 leaves out both 0 and 255, which the cube already has; the levels run from 6
    // to 249.
    const auto level = static_cast<uint8_t>(std::lround(i * 255.0 / 41.0));
    palette.push_back({level, level, level});
  }
  return palette;
}

// Smallest squared RGB distance, alpha ignored; on a tie the lower index wins. With the 8-bit
// palette, (40, 40, 40) is 363 from the cube's 51 grey but 27 from grey 37, so it gets index 221.
uint8_t NearestIndex(const std::vector<Rgb>& palette, const uint8_t* pixel) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = pixel[0] - palette[i].r;
    const int dg = pixel[1] - palette[i].g;
    const int db = pixel[2] - palette[i].b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return static_cast<uint8_t>(best);
}

// The AND mask of an icon image: bit set where the pixel is transparent, rows bottom-up.
void PutMask(std::vector<uint8_t>& out, const RgbaImage& image, int threshold) {
  // One bit per pixel, leftmost pixel in the highest bit: x = 10 sets 0x20 in byte 1. Padding bits
  // stay zero.
  const uint32_t rowBytes = RowBytes(image.width, 1);
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y)[3] < threshold) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

std::vector<uint8_t> EncodeIconImage(const RgbaImage& image, int bitsPerPixel) {
  std::vector<Rgb> palette;
  if (bitsPerPixel == 4) {
    palette = StandardSixteenColours();
  } else if (bitsPerPixel == 8) {
    palette = CubeAndGreys();
  } else if (bitsPerPixel != 32) {
    throw std::invalid_argument("icon images have 4, 8 or 32 bits per pixel");
  }
  // Both sizes include row padding. A 32x32 image at 4 bits has 512 colour bytes and 128 mask
  // bytes, which with the 40-byte header and 64-byte palette makes 744.
  const uint32_t colourBytes = RowBytes(image.width, bitsPerPixel) * image.height;
  const uint32_t maskBytes = RowBytes(image.width, 1) * image.height;

  std::vector<uint8_t> out;
  // An icon's header counts the colour rows and the mask rows together: twice the height.
  PutInfoHeader(out, image.width, image.height * 2, bitsPerPixel, colourBytes + maskBytes, 0, 0);
  // Palette entries are stored blue, green, red and a zero byte. At 32 bits the palette is empty
  // and nothing is written.
  for (const Rgb& colour : palette) {
    out.push_back(colour.b);
    out.push_back(colour.g);
    out.push_back(colour.r);
    out.push_back(0);
  }
  const uint32_t rowBytes = RowBytes(image.width, bitsPerPixel);
  for (int y = image.height - 1; y >= 0; --y) {
    // Starting from zeros clears the padding and lets the 4-bit case OR two pixels into one byte.
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* pixel = image.At(x, y);
      if (bitsPerPixel == 32) {
        row[x * 4 + 0] = pixel[2];
        row[x * 4 + 1] = pixel[1];
        row[x * 4 + 2] = pixel[0];
        row[x * 4 + 3] = pixel[3];
        continue;
      }
      // Transparent pixels are black under the mask, so that the screen shows through unchanged.
      const uint8_t index = pixel[3] < kOpaqueAlpha ? 0 : NearestIndex(palette, pixel);
      if (bitsPerPixel == 8) {
        row[x] = index;
      } else {
        // The left pixel of each pair takes the high half of the byte: x = 4 and x = 5 share byte
        // 2.
        row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  // With an alpha channel the mask matters only to old displays: it marks what is fully transparent.
  PutMask(out, image, bitsPerPixel == 32 ? 1 : kOpaqueAlpha);
  return out;
}

// How much of source cell `i` lies inside the destination cell [from, to) in source units.
double Overlap(int i, double from, double to) {
  // Shrinking 3 pixels to 2 gives the first destination cell the range [0, 1.5): source cell 0
  // counts 1.0 and cell 1 counts 0.5.
  const double lower = std::max<double>(i, from);
  const double upper = std::min<double>(i + 1, to);
  return upper > lower ? upper - lower : 0.0;
}

// The source drawn at `size`, else the smallest one larger, else the largest.
const RgbaImage& SourceFor(const std::vector<RgbaImage>& sources, int size) {
  if (sources.empty()) throw std::invalid_argument("an icon needs at least one picture");
  const RgbaImage* best = nullptr;
  for (const RgbaImage& source : sources) {
    if (source.width == size && source.height == size) return source;
    // A larger source displaces any smaller one held so far, and never the reverse. For size 48
    // with sources 16, 32 and 64, the choice moves from 16 to 32 and ends at 64.
    if (source.width > size && (best == nullptr || best->width < size || source.width < best->width)) {
      best = &source;
    } else if (source.width < size &&
               (best == nullptr || (best->width < size && source.width > best->width))) {
      best = &source;
    }
  }
  return *best;
}

}  // namespace

// Each destination pixel averages the source area it covers. Colours are summed multiplied by
// alpha and divided by it again at the end, and enlarging works the same way with cells narrower
// than a source pixel.
RgbaImage Scale(const RgbaImage& source, int width, int height) {
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) {
    throw std::invalid_argument("cannot scale an empty picture");
  }
  RgbaImage out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  const double stepX = static_cast<double>(source.width) / width;
  const double stepY = static_cast<double>(source.height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = y * stepY, y1 = (y + 1) * stepY;
    for (int x = 0; x < width; ++x) {
      const double x0 = x * stepX, x1 = (x + 1) * stepX;
      std::array<double, 4> sum{};  // premultiplied r, g, b and alpha, weighted by area
      double area = 0;
      // Rounding the end up takes in a partly covered last row; the clamp keeps a rounding error
      // in `y1` from reaching past the picture.
      for (int sy = static_cast<int>(y0); sy < std::min<int>(source.height, static_cast<int>(std::ceil(y1)));
           ++sy) {
        const double wy = Overlap(sy, y0, y1);
        for (int sx = static_cast<int>(x0); sx < std::min<int>(source.width, static_cast<int>(std::ceil(x1)));
             ++sx) {
          const double w = wy * Overlap(sx, x0, x1);
          const uint8_t* pixel = source.At(sx, sy);
          const double alpha = pixel[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += w * alpha * pixel[c];
          sum[3] += w * pixel[3];
          area += w;
        }
      }
      uint8_t* target = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
      const double alpha = sum[3] / area;
      target[3] = static_cast<uint8_t>(std::lround(alpha));
      // Dividing by the mean alpha restores straight colour. Opaque red averaged with transparent
      // white gives alpha 127.5, stored as 128, and red 127.5 * 255 / 127.5 = 255 with no white
      // mixed in. Where alpha is 0 the colour is set to black instead of dividing by zero, and the
      // cap at 255 stops rounding from wrapping the byte.
      for (int c = 0; c < 3; ++c) {
        target[c] =
            alpha > 0 ? static_cast<uint8_t>(std::lround(std::min(255.0, sum[c] / area * 255.0 / alpha))) : 0;
      }
    }
  }
  return out;
}

std::vector<uint8_t> EncodeBitmapFile(const RgbaImage& image) {
  const uint32_t rowBytes = RowBytes(image.width, 24);
  const uint32_t pixelBytes = rowBytes * image.height;
  constexpr uint32_t kTrailing = 2;
  constexpr uint32_t kHeaders = 14 + 40;

  std::vector<uint8_t> out;
  out.reserve(kHeaders + pixelBytes + kTrailing);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kHeaders + pixelBytes + kTrailing);
  Put32(out, 0);
  // The pixels begin at byte 54, directly after the two headers, as 24-bit data has no palette.
  Put32(out, kHeaders);
  PutInfoHeader(out, image.width, image.height, 24, pixelBytes + kTrailing, kPixelsPerMetre, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* pixel = image.At(x, y);
      out.push_back(pixel[2]);
      out.push_back(pixel[1]);
      out.push_back(pixel[0]);
    }
    // Pads the row to `rowBytes`: a 3-pixel row has 9 bytes and gains 3 zeros.
    out.resize(out.size() + (rowBytes - static_cast<uint32_t>(image.width) * 3), 0);
  }
  out.resize(out.size() + kTrailing, 0);
  return out;
}

std::vector<uint8_t> EncodeIconFile(const std::vector<RgbaImage>& sources,
                                    const std::vector<IconImageFormat>& formats) {
  // Images are encoded before the directory because each entry states its image's length and
  // offset.
  std::vector<std::vector<uint8_t>> images;
  for (const IconImageFormat& format : formats) {
    if (format.size <= 0 || format.size > 256) throw std::invalid_argument("icon sizes run from 1 to 256");
    const RgbaImage& source = SourceFor(sources, format.size);
    images.push_back(EncodeIconImage(source.width == format.size && source.height == format.size
                                         ? source
                                         : Scale(source, format.size, format.size),
                                     format.bitsPerPixel));
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // icons, not cursors
  Put16(out, static_cast<uint32_t>(formats.size()));
  // The first image follows the 6-byte header and one 16-byte entry per format: with eight
  // formats, at byte 134.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(formats.size());
  for (size_t i = 0; i < formats.size(); ++i) {
    const IconImageFormat& format = formats[i];
    // Width and height have one byte each, so 256 is written as 0, which readers take to mean 256.
    out.push_back(static_cast<uint8_t>(format.size == 256 ? 0 : format.size));
    out.push_back(static_cast<uint8_t>(format.size == 256 ? 0 : format.size));
    // The colour count is also one byte: 256 colours do not fit and 32-bit images have no palette,
    // so both give 0.
    out.push_back(static_cast<uint8_t>(format.bitsPerPixel == 4 ? 16 : 0));
    out.push_back(0);
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(format.bitsPerPixel));
    Put32(out, static_cast<uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  // The images must follow in the order of the directory, since the offsets were added up that
  // way.
  for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}
