// The adjustment window (调整…) on Windows, as the Qt one: per glyph table the size, the shift, the
// contrast and the weight the command line's --size, --shift, --contrast and --weight give (up-down
// controls with the same limits), the fallback face and whether it is matched to the face, a
// sample text, a live preview of all three tables at their real pixels magnified (20 and 24 px ×3, 64 px
// ×1), before (the file the save starts from) above after, and 恢复默认. Fixed pixel layout, Chinese
// texts; an ordinary dialog (Esc cancels, Enter confirms, Tab moves between the controls).
#pragma once

#include <optional>
#include <string>

#include "app/WindowState.h"
#include "platform/Win32.h"

// Modal to owner; the new adjustments, nothing when cancelled. The after rows are drawn in the choice's
// face and style.
std::optional<Adjustments> AdjustWithWindow(HWND owner, const Adjustments& current,
                                            const std::string& beforeFile, const BuildChoice& choice);

// Control identifiers, for tests that drive the window.
namespace adjustment_window {
inline constexpr int kHeightEdits[3] = {2100, 2101, 2102};
inline constexpr int kShiftEdits[3] = {2110, 2111, 2112};
inline constexpr int kFallbackList = 2120;
inline constexpr int kSampleEdit = 2121;
inline constexpr int kDefaultsButton = 2122;
inline constexpr int kPreview = 2123;
inline constexpr int kFallbackMatchCheck = 2124;
inline constexpr int kContrastEdits[3] = {2130, 2131, 2132};
inline constexpr int kWeightEdits[3] = {2140, 2141, 2142};
}  // namespace adjustment_window
