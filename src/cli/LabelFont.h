// Words drawn into a picture as the build draws glyphs: a label face, and the faces that supply what it
// lacks, so that any name is drawn whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fontbuild/GlyphDrawing.h"

// How tall labels are drawn, in pixels.
inline constexpr int kLabelPixels = 14;

// The face labels are drawn in (GBK): a Chinese face the tool installs with itself, never one of the faces
// a picture shows, whose metrics may be anything (a face of 16 units to the em paints its letters across
// the whole picture).
inline constexpr char kLabelFaceGbk[] = "WenQuanYi Micro Hei";

class LabelFont {
 public:
  explicit LabelFont(int pixels);
  // Draws GBK text with its top at y, its pen starting at x; plot gets each inked pixel's coverage (1..16).
  void Draw(uint32_t x, uint32_t y, const std::string& gbk,
            const std::function<void(int64_t x, int64_t y, uint8_t coverage)>& plot);

 private:
  std::unique_ptr<PassFace> primary_;
  FallbackFaces fallbacks_;
};
