// Turns the program's background picture and icon pictures (PNG) into the files the Windows resource
// script embeds: background.bmp (bitmap 104), icon-107.ico and icon-108.ico (the two icon groups).
//   velmora-winimages BACKGROUND.png OUTPUT_DIRECTORY ICON.png...
// The icon pictures are the same icon drawn at several sizes; each icon image takes the one of its size.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "WindowsImages.h"

namespace {

constexpr int kBackgroundWidth = 1024;
constexpr int kBackgroundHeight = 768;

bool ReadPng(const std::string& path, RgbaImage* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    std::fprintf(stderr, "velmora-winimages: cannot read %s: %s\n", path.c_str(), png.message);
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "velmora-winimages: cannot decode %s: %s\n", path.c_str(), png.message);
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out.good()) return true;
  std::fprintf(stderr, "velmora-winimages: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: velmora-winimages BACKGROUND.png OUTPUT_DIRECTORY ICON.png...\n");
    return 2;
  }
  RgbaImage background;
  if (!ReadPng(argv[1], &background)) return 1;
  std::vector<RgbaImage> icons(static_cast<size_t>(argc - 3));
  for (int i = 3; i < argc; ++i) {
    if (!ReadPng(argv[i], &icons[static_cast<size_t>(i - 3)])) return 1;
  }
  if (background.width != kBackgroundWidth || background.height != kBackgroundHeight) {
    background = Scale(background, kBackgroundWidth, kBackgroundHeight);
  }
  const std::string directory = argv[2];
  // Group 107, the one the shell shows, holds a single image; group 108 the usual set of sizes and depths.
  const std::vector<IconImageFormat> single = {{48, 8}};
  const std::vector<IconImageFormat> set = {{32, 4}, {16, 4},  {48, 8},  {32, 8},
                                            {16, 8}, {48, 32}, {32, 32}, {16, 32}};
  const bool written = WriteFile(directory + "/background.bmp", EncodeBitmapFile(background)) &&
                       WriteFile(directory + "/icon-107.ico", EncodeIconFile(icons, single)) &&
                       WriteFile(directory + "/icon-108.ico", EncodeIconFile(icons, set));
  return written ? 0 : 1;
}
