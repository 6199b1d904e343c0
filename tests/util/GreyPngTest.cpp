#include <gtest/gtest.h>
#include <png.h>

#include "util/GreyPng.h"

namespace {

// Decodes with libpng, which checks every CRC and the Adler-32 sum.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& file, uint32_t* width, uint32_t* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << image.message;
    return {};
  }
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << image.message;
    return {};
  }
  *width = image.width;
  *height = image.height;
  return pixels;
}

TEST(GreyPng, DecodesBackExactly) {
  // Small, and large enough to need several stored blocks (more than 65,535 bytes of rows).
  for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{3, 2}, {400, 300}}) {
    std::vector<uint8_t> pixels(size_t{width} * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 13);
    uint32_t decodedWidth = 0, decodedHeight = 0;
    EXPECT_EQ(Decode(EncodeGreyPng(width, height, pixels), &decodedWidth, &decodedHeight), pixels) << width;
    EXPECT_EQ(decodedWidth, width);
    EXPECT_EQ(decodedHeight, height);
  }
  EXPECT_THROW(EncodeGreyPng(2, 2, {1, 2, 3}), std::invalid_argument);
}

}  // namespace
