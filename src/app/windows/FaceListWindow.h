// Which face of a font collection: one list of the file's faces by name, in the file's order; an
// ordinary dialog (Enter or a double click takes the selected face, Esc cancels).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Win32.h"

// Modal to owner; the chosen face's index (names UTF-8), nothing when cancelled.
std::optional<int> ChooseFaceFromList(HWND owner, const std::vector<std::string>& faceNames);

namespace face_list_window {
inline constexpr int kList = 2200;
}  // namespace face_list_window
