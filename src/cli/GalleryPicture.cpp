#include "cli/GalleryPicture.h"

#include <algorithm>

#include "cli/LabelFont.h"
#include "util/GreyPng.h"

namespace {

constexpr uint32_t kGap = 6;
constexpr uint32_t kLabelHeight = kLabelPixels + 6;
constexpr uint8_t kLabelInk[3] = {0xD0, 0xD0, 0xD0};
constexpr uint8_t kFallbackMark[3] = {0x5C, 0x9E, 0xE6};  // underline: drawn by another face
constexpr uint8_t kNoFaceMark[3] = {0xE0, 0x48, 0x48};    // box: no face has it
constexpr uint8_t kNoPlaceMark[3] = {0x80, 0x80, 0x80};   // box: the game has no cell for it

class RgbCanvas {
 public:
  RgbCanvas(uint32_t width, uint32_t height) : width_(width), height_(height), pixels_(size_t{width} * height * 3) {
    for (size_t i = 0; i < pixels_.size(); i += 3) std::copy(kGalleryBand, kGalleryBand + 3, pixels_.begin() + i);
  }
  // Ink over the band at a coverage of `level` out of `full`.
  void Mix(int64_t x, int64_t y, const uint8_t ink[3], int level, int full) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* pixel = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((kGalleryBand[c] * (full - level) + ink[c] * level + full / 2) / full);
  }
  void Fill(int64_t x, int64_t y, uint32_t w, uint32_t h, const uint8_t colour[3]) {
    for (uint32_t dy = 0; dy < h; ++dy)
      for (uint32_t dx = 0; dx < w; ++dx) Mix(x + dx, y + dy, colour, 1, 1);
  }
  void Box(int64_t x, int64_t y, uint32_t w, uint32_t h, const uint8_t colour[3]) {
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  int64_t width_;
  int64_t height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace

namespace {

// The row's image cut at cell boundaries into pieces of at most kGalleryLineCells whole cells.
std::vector<std::pair<uint32_t, uint32_t>> RowPieces(const GalleryRow& row) {
  const uint32_t cell = row.image.height;
  std::vector<std::pair<uint32_t, uint32_t>> pieces;
  uint32_t from = 0;
  for (const GalleryCell& placed : row.cells) {
    const uint32_t end = placed.x + (placed.wide ? cell : cell / 2);
    if (end - from > kGalleryLineCells * cell) {
      pieces.emplace_back(from, placed.x);
      from = placed.x;
    }
  }
  pieces.emplace_back(from, row.image.width);
  return pieces;
}

}  // namespace

GalleryPictureLayout LayOutGalleryPicture(const GalleryPicture& picture) {
  const uint32_t scale = static_cast<uint32_t>(std::max(picture.magnification, 1));
  GalleryPictureLayout layout;
  layout.width = 480;
  uint32_t top = kGap + kLabelHeight;  // below the legend
  for (const GalleryPictureRow& row : picture.rows) {
    layout.width = std::max<uint32_t>(layout.width, static_cast<uint32_t>(row.labelGbk.size()) * 8 + 2 * kGap);
    top += kLabelHeight;
    auto& lines = layout.rows.emplace_back();
    for (const auto& [from, to] : RowPieces(*row.row)) {
      lines.push_back({from, to, kGap, top});
      layout.width = std::max(layout.width, (to - from) * scale + 2 * kGap);
      top += row.row->image.height * scale + kGap;
    }
  }
  layout.height = top;
  return layout;
}

std::vector<uint8_t> EncodeGalleryPicture(const GalleryPicture& picture) {
  const uint32_t scale = static_cast<uint32_t>(std::max(picture.magnification, 1));
  const GalleryPictureLayout layout = LayOutGalleryPicture(picture);
  RgbCanvas canvas(layout.width, layout.height);
  LabelFont labels(picture.labelFace, kLabelPixels);
  const auto label = [&](uint32_t y, const std::string& text) {
    labels.Draw(kGap, y, text, [&](int64_t x, int64_t py, uint8_t coverage) { canvas.Mix(x, py, kLabelInk, coverage, 16); });
  };
  label(kGap, picture.legendGbk);
  for (size_t r = 0; r < picture.rows.size(); ++r) {
    const GalleryRow& row = *picture.rows[r].row;
    const std::vector<GalleryPictureLine>& lines = layout.rows[r];
    label(lines.front().top - kLabelHeight + 2, picture.rows[r].labelGbk);
    const PreviewLineImage& image = row.image;
    const uint32_t cell = image.height * scale;
    for (const GalleryPictureLine& line : lines) {
      for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = line.fromX; x < line.toX; ++x) {
          const int level = image.levels[size_t{y} * image.width + x];
          if (level == 0) continue;
          for (uint32_t dy = 0; dy < scale; ++dy)
            for (uint32_t dx = 0; dx < scale; ++dx)
              canvas.Mix(line.left + (x - line.fromX) * scale + dx, line.top + y * scale + dy, kGalleryInk, level, 15);
        }
      for (const GalleryCell& placed : row.cells) {
        if (placed.x < line.fromX || placed.x >= line.toX) continue;
        const uint32_t x = line.left + (placed.x - line.fromX) * scale;
        const uint32_t w = placed.wide ? cell : cell / 2;
        switch (placed.mark) {
          case GalleryMark::kFallback: canvas.Fill(x + 1, line.top + cell, w - 2, 2, kFallbackMark); break;
          case GalleryMark::kNoFace: canvas.Box(x, line.top, w, cell, kNoFaceMark); break;
          case GalleryMark::kNoPlace: canvas.Box(x, line.top, w, cell, kNoPlaceMark); break;
          case GalleryMark::kOwn:
          case GalleryMark::kHalfWidth: break;
        }
      }
    }
  }
  return EncodeRgbPng(layout.width, layout.height, canvas.pixels());
}
