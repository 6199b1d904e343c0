// Which redrawn glyphs the preview picture shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Up to `count` slots spread evenly over the drawn ones.
std::vector<uint32_t> PickPreviewSlots(const std::vector<uint32_t>& drawnSlots, size_t count);
