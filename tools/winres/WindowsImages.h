// The program's pictures in the forms Windows resources take: a 24-bit bottom-up bitmap for the
// window's background, and icon files whose images come at several sizes and colour depths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture as straight (not premultiplied) RGBA bytes, rows top-down.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A .bmp file: 24 bits per pixel, bottom-up, no colour table, 11,813 pixels per metre (300 dpi) both
// ways. Alpha is dropped. Two trailing zero bytes keep the file a multiple of four bytes long.
std::vector<uint8_t> EncodeBitmapFile(const RgbaImage& image);

// One image of an icon: square, `size` pixels, at 4, 8 or 32 bits per pixel.
struct IconImageFormat {
  int size;
  int bitsPerPixel;
};

// A .ico file with one image per format, in the order given. Each image is drawn from the source of
// exactly its size, or else scaled down (area-averaged) from the smallest larger source, or else up from
// the largest. 4 and 8 bits use fixed palettes (the 16 standard colours; a 6x6x6 cube and 40 greys)
// and the mask alone for transparency; 32 bits keep the alpha channel.
std::vector<uint8_t> EncodeIconFile(const std::vector<RgbaImage>& sources,
                                    const std::vector<IconImageFormat>& formats);

// Area-averaged scaling with alpha weighting, so that transparent pixels lend no colour.
RgbaImage Scale(const RgbaImage& source, int width, int height);
