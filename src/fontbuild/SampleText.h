// The player's own sample text, set in the built cells: as long as a preview may make it.
#pragma once

#include <cstddef>

// The most characters a sample may have, wherever one is taken (the command line, the window).
inline constexpr size_t kMaxSampleCharacters = 200;
