// The variant map: for every double-byte GBK position, the Simplified Chinese form of its character.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace assets {

// Character to character, as one of OpenCC's character dictionaries dumped as text
// ("key<TAB>candidate candidate ..." a line) gives it: the first candidate of each single-character key.
using CharacterMap = std::unordered_map<char32_t, char32_t>;
CharacterMap LoadOpenCcCharacters(const std::string& path);

struct OpenCcData {
  CharacterMap shinjitai;            // Japanese new forms to traditional ones, taken first
  CharacterMap japaneseVariants;     // other Japanese variants to traditional ones
  CharacterMap traditionalToSimple;  // traditional to simplified
};

// One of the 23,940 double-byte positions (lead 0x81..0xFE, trail 0x40..0xFE without 0x7F), in order.
std::vector<uint16_t> GbkPositions();

struct VariantMap {
  std::vector<std::pair<uint16_t, uint16_t>> entries;  // position → GBK code, by position
  size_t changed = 0;                                  // entries whose value differs from the key
  size_t cyclesBroken = 0;                             // positions left as themselves on a cycle
};

// Each position maps to the simplified form of its character (shinjitai → traditional → simplified,
// else traditional → simplified) when that is one character with a two-byte GBK code, else to itself;
// then every value is followed to where it rests, so that no value maps further.
VariantMap BuildVariantMap(const OpenCcData& data);

}  // namespace assets
