// Byte-level facts both GBK converters (iconv and code page 936) rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace gbk_bytes {

// The bytes of a GBK character code: a single byte below 0x80, else lead byte then trail byte;
// nothing for a number that cannot be a GBK code.
inline std::optional<std::string> CodeBytes(uint32_t code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  if (code >= 0x8100 && code <= 0xFEFF) {
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  }
  return std::nullopt;
}

// How many bytes the UTF-8 sequence that starts with `lead` takes.
inline size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace gbk_bytes
