/*
 * Checks FitIntoWorkArea by placing one fixed window rectangle into a table of work areas and
 * comparing the four edges of each result. The expected rectangles all keep the size 1029 × 795,
 * so a window is moved and never shrunk. Where the area is too small, the left and top edges win
 * and the others hang over.
 */
#include <gtest/gtest.h>

#include "app/WindowPlacement.h"

namespace {

using window_placement::FitIntoWorkArea;
using window_placement::ScreenRect;

// The main window's frame at its wanted place, (200, 10): 1023 × 764 pixels of client area in a frame.
constexpr ScreenRect kWindow = {200, 10, 200 + 1029, 10 + 795};

TEST(FitIntoWorkArea, MovesOnlyAsFarAsTheWorkAreaDemands) {
  struct Case {
    const char* screen;
    ScreenRect workArea;
    ScreenRect expected;
  };
  // For the second screen, the right edge 1229 has to come back to 0, a move of -1229, so left
  // becomes 200 - 1229 = -1029.
  const Case cases[] = {
      {"1920 × 1080, task bar below: stays", {0, 0, 1920, 1040}, kWindow},
      {"exactly as large as needed: stays", {0, 0, 1229, 805}, kWindow},
      {"1366 × 768 laptop: up to the top, across unchanged", {0, 0, 1366, 728}, {200, 0, 1229, 795}},
      {"1280 × 1024, task bar on the left", {300, 0, 1280, 1024}, {300, 10, 1329, 805}},
      {"1024 × 768: wider and taller, the caption's corner stays on screen", {0, 0, 1024, 728}, {0, 0, 1029, 795}},
      {"task bar on top", {0, 40, 1366, 768}, {200, 40, 1229, 835}},
      {"a second screen left of the first", {-1920, 0, 0, 1080}, {-1029, 10, 0, 805}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const ScreenRect placed = FitIntoWorkArea(kWindow, c.workArea);
    EXPECT_EQ(placed.left, c.expected.left);
    EXPECT_EQ(placed.top, c.expected.top);
    EXPECT_EQ(placed.right, c.expected.right);
    EXPECT_EQ(placed.bottom, c.expected.bottom);
  }
}

}  // namespace
