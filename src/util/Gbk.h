// Conversion between the GBK bytes the core holds and UTF-8, for the edges where text meets a person
// or a library that speaks Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whole-text conversions; bytes that do not convert become U+FFFD (to UTF-8) or '?' (to GBK).
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// The Unicode code point of one GBK character given as lead byte × 256 + trail byte
// (or a single byte below 0x80); nothing when the code is not a GBK character.
std::optional<char32_t> GbkCodeToUnicode(uint32_t code);
