#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"

// One record of a binary image: three offsets into the text block, then the three lengths.
struct ImageRecord {
  uint32_t eng, chi, remark;
  uint32_t engLen, chiLen, remarkLen;
};

inline void AppendWord(std::string& out, uint32_t word) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((word >> (8 * b)) & 0xFF);
}

// A binary image with the given records and text block; count defaults to the number of records.
inline std::string BinaryImage(const std::vector<ImageRecord>& records, const std::string& text,
                               uint32_t version = 1, int64_t count = -1) {
  std::string image;
  AppendWord(image, version);
  AppendWord(image, count < 0 ? static_cast<uint32_t>(records.size()) : static_cast<uint32_t>(count));
  for (const ImageRecord& r : records) {
    for (uint32_t word : {r.eng, r.chi, r.remark, r.engLen, r.chiLen, r.remarkLen}) AppendWord(image, word);
  }
  return image + text;
}

// The image of two entries that share their strings: (ab, cd, x) and (cd, ab, x).
inline std::string SharedStringsImage() {
  return BinaryImage({{0, 3, 6, 2, 2, 1}, {3, 0, 6, 2, 2, 1}}, std::string("ab\0cd\0x\0", 8));
}

// The binary image of a dictionary as it lies in memory: its entries with their strings as offsets into
// the text block, then the text block up to TextSize. Every string must lie in the block.
inline std::string ImageOf(const HMCStringDict& dict) {
  const auto offset = [&](const char* field) { return static_cast<uint32_t>(field - dict.Text); };
  std::vector<ImageRecord> records;
  for (uint32_t i = 0; i < dict.Count; ++i) {
    const HMCStringDictEntry& e = dict.Entries[i];
    records.push_back({offset(e.ENG), offset(e.CHI), offset(e.Remark00), e.ENGLen, e.CHILen, e.Remark00Len});
  }
  return BinaryImage(records, std::string(dict.Text, dict.TextSize));
}
