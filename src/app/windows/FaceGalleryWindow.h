// 字体一览 on Windows, as the Qt one: every face the player may choose, each row the sample in the very
// cells the build would write for it, beside the game's current font; filtered by part of a name, sorted
// by name or by characters lacked, in the 20, 24 or 64 px table, bold and italic. The list is owner-drawn
// without data of its own (it draws only the lines in view); the rows are drawn on worker threads, those
// in view first, and each posts its line to be painted. Enter, a double click or 选用 chooses; Esc or 关闭
// closes; the arrow keys walk the list, from the filter box too.
#pragma once

#include <optional>

#include "app/MainDialogRouting.h"
#include "platform/Win32.h"

// Modal to owner; the face chosen, nothing when closed without one.
std::optional<GalleryChoice> ChooseFromGalleryWithWindow(HWND owner, const GalleryOpening& opening);

// Control identifiers, for tests that drive the window.
namespace face_gallery_window {
inline constexpr int kFindEdit = 2300;
inline constexpr int kSortList = 2301;
inline constexpr int kTableList = 2302;
inline constexpr int kBoldCheck = 2303;
inline constexpr int kItalicCheck = 2304;
inline constexpr int kLegend = 2305;
inline constexpr int kRowList = 2306;
inline constexpr int kFacesLeftOut = 2307;  // only when the font file holds more faces than a gallery shows
}  // namespace face_gallery_window
