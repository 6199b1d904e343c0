// The data the program carries inside itself: the game's font file and the two maps.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr uint32_t kFontFileResource = 130;
inline constexpr uint32_t kCodeMapResource = 131;
inline constexpr uint32_t kVariantMapResource = 133;

// The bytes of a carried data resource; empty when there is none.
std::string_view CarriedData(uint32_t identifier);
