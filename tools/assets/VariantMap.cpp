/*
 * Works out which GBK code stands for the simplified form of each double-byte GBK position.
 * LoadOpenCcCharacters reads the dictionaries that SimplifiedForm consults. BuildVariantMap first
 * records one step for each position, going from GBK to Unicode, through the dictionaries and
 * back, and then follows those steps to their end. The two passes must stay apart, because a chain
 * may lead to a position that comes later in the order.
 */
#include "VariantMap.h"

#include <fstream>
#include <stdexcept>
#include <unordered_set>

#include "CodePages.h"
#include "platform/TextCodes.h"

namespace assets {

namespace {

// The code points of a UTF-8 text; an invalid sequence gives U+FFFD for its first byte.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the sequence length; 0 marks a byte that cannot start a
    // sequence.
    const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte, 0x0F for length 3. E4 BA 9C gives 4, 0x3A
    // and 0x1C, which join to U+4E9C.
    char32_t value = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) value = value << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(value);
    i += length;
  }
  return out;
}

char32_t Lookup(const CharacterMap& map, char32_t character) {
  const auto found = map.find(character);
  return found == map.end() ? character : found->second;
}

// The first dictionary that knows the character decides, and its result then goes through
// traditionalToSimple. If shinjitai holds U+4E9C → U+4E9E and the last map U+4E9E → U+4E9A, the
// answer is U+4E9A.
char32_t SimplifiedForm(const OpenCcData& data, char32_t character) {
  if (const auto found = data.shinjitai.find(character); found != data.shinjitai.end()) {
    return Lookup(data.traditionalToSimple, found->second);
  }
  if (const auto found = data.japaneseVariants.find(character); found != data.japaneseVariants.end()) {
    return Lookup(data.traditionalToSimple, found->second);
  }
  return Lookup(data.traditionalToSimple, character);
}

}  // namespace

CharacterMap LoadOpenCcCharacters(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  CharacterMap map;
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::u32string key = DecodeUtf8(line.substr(0, tab));
    const std::u32string candidates = DecodeUtf8(line.substr(tab + 1));
    // Stopping at a carriage return as well lets files with CRLF line ends load. With neither
    // character present, the whole rest is the candidate.
    const size_t firstEnd = candidates.find_first_of(U" \r");
    const std::u32string first = candidates.substr(0, firstEnd);
    // Phrases are skipped, and emplace keeps the first entry of a repeated key.
    if (key.size() == 1 && first.size() == 1) map.emplace(key[0], first[0]);
  }
  if (map.empty()) throw std::runtime_error(path + " holds no character entries");
  return map;
}

std::vector<uint16_t> GbkPositions() {
  std::vector<uint16_t> positions;
  // 126 lead bytes times 190 trail bytes give the 23,940 positions.
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail != 0x7F) positions.push_back(static_cast<uint16_t>(lead << 8 | trail));
    }
  }
  return positions;
}

VariantMap BuildVariantMap(const OpenCcData& data) {
  const std::vector<uint16_t> positions = GbkPositions();
  std::unordered_map<uint16_t, uint16_t> next;
  for (const uint16_t position : positions) {
    uint16_t value = position;
    if (const std::optional<char32_t> character = GbkCodeToUnicode(position)) {
      const char32_t simplified = SimplifiedForm(data, *character);
      // A simplified form without a two-byte GBK code leaves the position mapped to itself.
      if (simplified != *character) value = UnicodeToGbk(simplified).value_or(position);
    }
    next.emplace(position, value);
  }

  VariantMap map;
  for (const uint16_t position : positions) {
    // Follow the chain to a value that maps to itself; a chain that comes round again rests where it began.
    std::unordered_set<uint16_t> seen{position};
    uint16_t value = position;
    // With A → B → C, both A and B end at C. at() needs each value to be a position too and throws
    // if one is not.
    while (next.at(value) != value) {
      value = next.at(value);
      if (!seen.insert(value).second) {
        value = position;
        // Counts positions, not cycles: two codes that map to each other add two.
        ++map.cyclesBroken;
        break;
      }
    }
    map.entries.emplace_back(position, value);
    if (value != position) ++map.changed;
  }
  return map;
}

}  // namespace assets
