/*
 * Turns the gallery's rows into one PNG. A layout pass first fixes the picture's size and where
 * each row's lines go; the canvas is then made to that size and painted from the same layout. The
 * number of rows that fit is worked out separately, from the sample alone, so its sums have to
 * stay in step with the layout's. Row pointers are followed in both passes and must stay valid
 * until the picture is encoded.
 */
#include "cli/GalleryPicture.h"

#include <algorithm>

#include "cli/LabelFont.h"
#include "fontbuild/FontFileLayout.h"
#include "util/GreyPng.h"

namespace {

constexpr uint32_t kGap = 6;
constexpr uint32_t kLabelHeight = kLabelPixels + 6;

class RgbCanvas {
 public:
  RgbCanvas(uint32_t width, uint32_t height) : width_(width), height_(height), pixels_(size_t{width} * height * 3) {
    for (size_t i = 0; i < pixels_.size(); i += 3) Put(pixels_.data() + i, kGalleryBand);
  }
  // Ink over the band at a coverage of `level` out of `full`.
  void Mix(int64_t x, int64_t y, GalleryColour ink, int level, int full) {
    // Labels may run past the picture's edge and a glyph may start left of its pen, so pixels
    // outside are dropped here. The sizes are kept signed so that these comparisons work for
    // negative coordinates.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The mix starts from the band colour, not from what the pixel holds, so a later mark replaces
    // an earlier one.
    Put(&pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 3], GalleryMix(kGalleryBand, ink, level, full));
  }
  void Fill(int64_t x, int64_t y, uint32_t w, uint32_t h, GalleryColour colour) {
    for (uint32_t dy = 0; dy < h; ++dy)
      for (uint32_t dx = 0; dx < w; ++dx) Mix(x + dx, y + dy, colour, 1, 1);
  }
  // A cell pixel of that grey level, as the windows show it.
  void Cell(int64_t x, int64_t y, uint8_t level) { Mix(x, y, GalleryPixel(level), 1, 1); }
  // The frame lies inside the w × h area, so it does not touch the neighbouring cells.
  void Box(int64_t x, int64_t y, uint32_t w, uint32_t h, GalleryColour colour) {
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  static void Put(uint8_t* pixel, GalleryColour colour) {
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
  }

  int64_t width_;
  int64_t height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace

size_t GalleryPictureRowsThatFit(const std::string& sampleGbk, int table, int magnification) {
  const uint32_t scale = static_cast<uint32_t>(std::max(magnification, 1));
  const uint32_t cell = fontfile::kGlyphTables[std::clamp(table, 0, 2)].cellPixels * scale;
  const size_t lines = GalleryRowPieces(sampleGbk, table, kGalleryLineCells).size();
  const size_t rowHeight = kLabelHeight + lines * (cell + kGap);
  // Room for the footnote is taken whether or not there will be one, which matches the layout's
  // own limits: 6 + 2 × 20 = 46 pixels. For one line of 64-pixel cells at magnification 1 a row
  // takes 20 + 70 = 90, so (32000 - 46) / 90 gives 355 rows.
  const uint32_t legendAndFootnote = kGap + 2 * kLabelHeight;
  return (kGalleryPictureMaxHeight - legendAndFootnote) / rowHeight;
}

GalleryPictureLayout LayOutGalleryPicture(const GalleryPicture& picture) {
  const uint32_t scale = static_cast<uint32_t>(std::max(picture.magnification, 1));
  // An estimate of 8 pixels a GBK byte plus a gap on both sides, capped before it is narrowed to
  // 32 bits: 30 bytes ask for 252 pixels.
  const auto labelWidth = [](const std::string& text) {
    return static_cast<uint32_t>(std::min<size_t>(text.size() * 8 + 2 * kGap, kGalleryPictureMaxWidth));
  };
  GalleryPictureLayout layout;
  layout.width = std::max<uint32_t>(480, labelWidth(picture.footnoteGbk));
  uint32_t top = kGap + kLabelHeight;  // below the legend
  const uint32_t bottom = kGalleryPictureMaxHeight - (picture.footnoteGbk.empty() ? 0 : kLabelHeight);
  for (const GalleryPictureRow& row : picture.rows) {
    const std::vector<GalleryPiece> pieces = GalleryRowPieces(*row.row, kGalleryLineCells);
    const uint32_t lineHeight = row.row->image.height * scale + kGap;
    // A row goes in with all its lines or not at all. Stopping here, rather than skipping to a
    // lower row, keeps layout row r the same as picture row r, which the drawing relies on.
    if (top + kLabelHeight + pieces.size() * lineHeight > bottom) break;
    layout.width = std::max(layout.width, labelWidth(row.labelGbk));
    top += kLabelHeight;
    auto& lines = layout.rows.emplace_back();
    for (const GalleryPiece& piece : pieces) {
      lines.push_back({piece.fromX, piece.toX, kGap, top});
      layout.width = std::max(layout.width, (piece.toX - piece.fromX) * scale + 2 * kGap);
      top += lineHeight;
    }
  }
  layout.footnoteTop = top;
  if (!picture.footnoteGbk.empty()) top += kLabelHeight;
  layout.height = top;
  return layout;
}

std::vector<uint8_t> EncodeGalleryPicture(const GalleryPicture& picture) {
  const uint32_t scale = static_cast<uint32_t>(std::max(picture.magnification, 1));
  const GalleryPictureLayout layout = LayOutGalleryPicture(picture);
  RgbCanvas canvas(layout.width, layout.height);
  LabelFont labels(kLabelPixels);
  const auto label = [&](uint32_t y, const std::string& text) {
    labels.Draw(kGap, y, text, [&](int64_t x, int64_t py, uint8_t coverage) { canvas.Mix(x, py, kGalleryLabelInk, coverage, 16); });
  };
  label(kGap, picture.legendGbk);
  if (!picture.footnoteGbk.empty()) label(layout.footnoteTop + 2, picture.footnoteGbk);
  for (size_t r = 0; r < layout.rows.size(); ++r) {
    const GalleryRow& row = *picture.rows[r].row;
    const std::vector<GalleryPictureLine>& lines = layout.rows[r];
    // The label stands in the strip the layout left above the row's first line, so each row needs
    // at least one piece.
    label(lines.front().top - kLabelHeight + 2, picture.rows[r].labelGbk);
    const PreviewLineImage& image = row.image;
    const uint32_t cell = image.height * scale;
    for (const GalleryPictureLine& line : lines) {
      for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = line.fromX; x < line.toX; ++x) {
          const uint8_t level = image.levels[size_t{y} * image.width + x];
          // Level 0 is already there as the canvas's band colour.
          if (level == 0) continue;
          for (uint32_t dy = 0; dy < scale; ++dy)
            for (uint32_t dx = 0; dx < scale; ++dx)
              canvas.Cell(line.left + (x - line.fromX) * scale + dx, line.top + y * scale + dy, level);
        }
      for (const GalleryCell& placed : row.cells) {
        // Cell positions are columns of the whole row image; the half-open range gives a cell on a
        // break to the later line only.
        if (placed.x < line.fromX || placed.x >= line.toX) continue;
        const uint32_t x = line.left + (placed.x - line.fromX) * scale;
        const uint32_t w = placed.wide ? cell : cell / 2;
        switch (placed.mark) {
          // The underline takes the first two pixel rows of the gap below the cell, and is one
          // pixel short at each end so that neighbouring underlines stay apart.
          case GalleryMark::kFallback: canvas.Fill(x + 1, line.top + cell, w - 2, 2, kGalleryFallbackMark); break;
          case GalleryMark::kNoFace: canvas.Box(x, line.top, w, cell, kGalleryNoFaceMark); break;
          case GalleryMark::kNoPlace: canvas.Box(x, line.top, w, cell, kGalleryNoPlaceMark); break;
          case GalleryMark::kOwn:
          case GalleryMark::kHalfWidth: break;
        }
      }
    }
  }
  return EncodeRgbPng(layout.width, layout.height, canvas.pixels());
}
