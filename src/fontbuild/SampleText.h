// The player's own sample text, set in the built cells: as long as a preview may make it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The most characters a sample may have, wherever one is taken (the command line, the window).
inline constexpr size_t kMaxSampleCharacters = 200;

// The characters of a UTF-8 text, as the limit counts them: its bytes other than continuation bytes.
inline size_t SampleCharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (const char byte : utf8) count += (static_cast<uint8_t>(byte) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}
