// Font files made from a test face for hostile and large cases: a face renamed to any family name, and
// an honest collection of many faces (every offset real, all pointing to one shared face).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontfixture {

inline uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}
inline void PutU16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}
inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, value >> 16);
  PutU16(bytes, at + 2, value & 0xFFFF);
}
inline void AppendU16(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}

// The offset of face `index`'s table directory: 0 for a single font.
inline uint32_t FaceOffset(const std::vector<uint8_t>& file, uint32_t index) {
  return U32(file, 0) == 0x74746366 ? U32(file, 12 + 4 * index) : 0;  // 'ttcf'
}

// The file with face `index` given a name table of its own, appended at the end, that names its family
// (name 1, and name 4 alike) `family` in UTF-16 code units: any text, NUL and control characters included.
inline std::vector<uint8_t> WithFamilyName(std::vector<uint8_t> file, uint32_t index, const std::u16string& family) {
  while (file.size() % 4 != 0) file.push_back(0);
  const auto tableOffset = static_cast<uint32_t>(file.size());
  const uint32_t records = 2;
  const uint32_t stringOffset = 6 + 12 * records;
  const auto length = static_cast<uint32_t>(2 * family.size());
  AppendU16(file, 0);
  AppendU16(file, records);
  AppendU16(file, stringOffset);
  for (uint32_t nameId : {1u, 4u}) {
    for (uint32_t value : {3u, 1u, 0x409u, nameId, length, 0u}) AppendU16(file, value);
  }
  for (char16_t unit : family) AppendU16(file, unit);
  const uint32_t face = FaceOffset(file, index);
  const uint32_t tables = uint32_t{file[face + 4]} << 8 | file[face + 5];
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = face + 12 + 16 * size_t{i};
    if (U32(file, record) != 0x6E616D65) continue;  // 'name'
    PutU32(file, record + 8, tableOffset);
    PutU32(file, record + 12, stringOffset + length);
  }
  return file;
}

// The file with face `index`'s head table claiming `unitsPerEm` units to the em, its outlines unchanged: a
// face whose glyphs are drawn far larger (or smaller) than its metrics say.
inline std::vector<uint8_t> WithUnitsPerEm(std::vector<uint8_t> file, uint32_t index, uint32_t unitsPerEm) {
  const uint32_t face = FaceOffset(file, index);
  const uint32_t tables = uint32_t{file[face + 4]} << 8 | file[face + 5];
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = face + 12 + 16 * size_t{i};
    if (U32(file, record) == 0x68656164) PutU16(file, U32(file, record + 8) + 18, unitsPerEm);  // 'head'
  }
  return file;
}

// A collection of `faces` faces that all are face `index` of `font`: the header and its offsets, then that
// face's table directory and tables, once.
inline std::vector<uint8_t> HonestCollection(const std::vector<uint8_t>& font, uint32_t index, uint32_t faces) {
  const uint32_t face = FaceOffset(font, index);
  const uint32_t tables = uint32_t{font[face + 4]} << 8 | font[face + 5];
  const uint32_t header = 12 + 4 * faces;
  std::vector<uint8_t> file(header, 0);
  PutU32(file, 0, 0x74746366);
  PutU32(file, 4, 0x00010000);
  PutU32(file, 8, faces);
  for (uint32_t i = 0; i < faces; ++i) PutU32(file, 12 + 4 * size_t{i}, header);
  const size_t directory = 12 + 16 * size_t{tables};
  file.insert(file.end(), font.begin() + face, font.begin() + face + directory);
  // Each table once, in directory order, 4-byte aligned, its record pointing at the copy.
  for (uint32_t i = 0; i < tables; ++i) {
    while (file.size() % 4 != 0) file.push_back(0);
    const size_t record = header + 12 + 16 * size_t{i};
    const uint32_t offset = U32(file, record + 8);
    const uint32_t length = U32(file, record + 12);
    PutU32(file, record + 8, static_cast<uint32_t>(file.size()));
    file.insert(file.end(), font.begin() + offset, font.begin() + offset + length);
  }
  return file;
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
inline std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace fontfixture
