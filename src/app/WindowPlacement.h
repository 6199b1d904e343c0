// Where a window of fixed size goes on a screen: at its wanted place when that lies inside the work
// area (the screen less its task bar), otherwise moved just as far as it must, so that nothing of it,
// least of all its caption, is out of reach. Plain logic, in screen pixels.
#pragma once

namespace window_placement {

struct ScreenRect {
  int left;
  int top;
  int right;   // exclusive
  int bottom;  // exclusive
};

// `window` moved (never resized) into `workArea`. Where the window is wider or taller than the work
// area, its left or top edge goes to the work area's, so the caption and close box stay on screen.
ScreenRect FitIntoWorkArea(const ScreenRect& window, const ScreenRect& workArea);

}  // namespace window_placement
