// A picture of redrawn glyphs, decoded from the built font file's own cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Up to `count` slots spread evenly over the drawn ones.
std::vector<uint32_t> PickPreviewSlots(const std::vector<uint32_t>& drawnSlots, size_t count);

// One band per glyph table (20, 24, 64 px), the slots' cells side by side, light ink on a dark
// ground in the cells' 16 levels, as a PNG file's bytes. An empty string on success, otherwise what
// went wrong.
std::string EncodeGlyphPreview(const std::vector<uint8_t>& fontFile, const std::vector<uint32_t>& slots,
                               std::vector<uint8_t>* png);
