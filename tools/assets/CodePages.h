// The code page conversions the assets are made of, over iconv.
#pragma once

#include <cstdint>
#include <optional>

namespace assets {

// The character of a code page 932 code: one byte below 0x100, else lead byte × 256 + trail byte.
std::optional<char32_t> Cp932ToUnicode(uint16_t code);

// The two-byte GBK (code page 936) code of a character, lead byte × 256 + trail byte; nothing when
// the character has no GBK form or only a single-byte one.
std::optional<uint16_t> UnicodeToGbk(char32_t character);

}  // namespace assets
