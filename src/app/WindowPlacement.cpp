#include "app/WindowPlacement.h"

#include <algorithm>

namespace window_placement {

namespace {

// The start of a span of `length` moved into [areaStart, areaEnd); the area's start wins when the
// span is longer than the area.
int FitSpan(int start, int length, int areaStart, int areaEnd) {
  return std::max(areaStart, std::min(start, areaEnd - length));
}

}  // namespace

ScreenRect FitIntoWorkArea(const ScreenRect& window, const ScreenRect& workArea) {
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  const int left = FitSpan(window.left, width, workArea.left, workArea.right);
  const int top = FitSpan(window.top, height, workArea.top, workArea.bottom);
  return {left, top, left + width, top + height};
}

}  // namespace window_placement
