/*
 * Converts dialog-unit rectangles to pixels in integer arithmetic and tells the preview lines from
 * other controls.
 */
#include "app/MainDialogTemplate.h"

#include <algorithm>
#include <iterator>

namespace main_dialog {

namespace {

// value × numerator / denominator, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  // Integer division truncates toward zero, so a negative product is rounded as its positive
  // mirror: 579 × 3 / 2 gives 1738 / 2 = 869, and -579 gives -869.
  const long long rounded =
      product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<int>(rounded);
}

}  // namespace

bool IsPreviewLine(int controlId) {
  return std::find(std::begin(kPreviewLines), std::end(kPreviewLines), controlId) != std::end(kPreviewLines);
}

PixelRect ToPixels(const DialogRect& rect) {
  // Edges can land a pixel off: x 579 and cx 81 give 869 + 122 = 991, though 660 alone scales to
  // 990.
  return {ScaleRounded(rect.x, 3, 2), ScaleRounded(rect.y, 13, 8), ScaleRounded(rect.cx, 3, 2),
          ScaleRounded(rect.cy, 13, 8)};
}

}  // namespace main_dialog
