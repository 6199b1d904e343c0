// Which face of a font collection: one list of the file's faces by name, in the file's order; an
// ordinary dialog (Enter or a double click takes the selected face, Esc cancels).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Win32.h"

// Modal to owner, the item `offered` selected at first; the chosen face's index (items UTF-8, shown as
// they are), nothing when cancelled.
std::optional<int> ChooseFaceFromList(HWND owner, const std::vector<std::string>& faceItems, int offered);

// The same list for the game folders a search found (UTF-8): the chosen one's index, nothing when cancelled.
std::optional<int> ChooseFolderFromList(HWND owner, const std::vector<std::string>& folders);

namespace face_list_window {
inline constexpr int kList = 2200;
}  // namespace face_list_window
