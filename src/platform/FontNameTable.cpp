/*
 * Reads family names and style fields straight from the big-endian bytes of a font's tables, and
 * compares face names loosely. Lengths and offsets in the data are checked against the table's
 * size before the bytes they point to are read. UTF-16 names pass through the converter at the
 * end, which other callers can also use directly.
 */
#include "platform/FontNameTable.h"

#include <algorithm>
#include <cctype>

namespace {

// Does no bounds check: the caller must know that at + 1 lies inside data.
uint16_t U16(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}

// The caller passes no surrogates. U+4E2D, for example, takes the three-byte branch and becomes E4
// B8 AD.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<std::string> FamilyNamesInNameTable(std::span<const uint8_t> table) {
  std::vector<std::string> names;
  if (table.size() < 6) return names;
  const size_t count = U16(table, 2);
  const size_t strings = U16(table, 4);
  for (size_t i = 0; i < count; ++i) {
    const size_t record = 6 + i * 12;
    // Later records lie further on still, so the first one that does not fit ends the loop; a bad
    // string range below only skips its own record.
    if (record + 12 > table.size()) break;
    const uint16_t platform = U16(table, record), encoding = U16(table, record + 2);
    const uint16_t nameId = U16(table, record + 6);
    const size_t length = U16(table, record + 8), offset = U16(table, record + 10);
    if (nameId != 1 && nameId != 16) continue;
    if (strings + offset + length > table.size()) continue;
    const std::span<const uint8_t> bytes = table.subspan(strings + offset, length);
    std::string name;
    if (platform == 0 || platform == 3) {
      // A name with an unpaired surrogate is kept up to that point, as the completeness result is
      // not asked for.
      name = Utf16BeToUtf8(bytes);
    } else if (platform == 1 && encoding == 0 &&
               std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; })) {
      name.assign(bytes.begin(), bytes.end());
    }
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

std::optional<Os2Fields> ReadOs2Table(std::span<const uint8_t> table) {
  constexpr size_t kPanoseAt = 32, kCodePagesAt = 78, kVersion0Bytes = 78, kVersion1Bytes = 86;
  if (table.size() < kVersion0Bytes) return std::nullopt;
  Os2Fields fields;
  fields.panoseFamilyType = table[kPanoseAt];
  fields.panoseSerifStyle = table[kPanoseAt + 1];
  // Version 0 declares no code pages.
  if (U16(table, 0) >= 1 && table.size() >= kVersion1Bytes) {
    // The high half comes first: bytes 00 04 00 00 give 0x00040000, which is bit 18.
    fields.codePageRange1 = uint32_t{U16(table, kCodePagesAt)} << 16 | U16(table, kCodePagesAt + 2);
  }
  return fields;
}

// Steps through both names at once, skipping blanks, so "Sim Sun" equals "simsun". The end reads
// as -1, which no character yields, so a name that is only a prefix of the other differs.
bool SameFaceName(std::string_view a, std::string_view b) {
  auto next = [](std::string_view text, size_t& at) -> int {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) return -1;
    return std::tolower(static_cast<unsigned char>(text[at++]));
  };
  size_t i = 0, j = 0;
  for (;;) {
    const int x = next(a, i);
    const int y = next(b, j);
    if (x != y) return false;
    if (x < 0) return true;
  }
}

std::string Utf16BeToUtf8(std::span<const uint8_t> bytes, bool* complete) {
  std::string out;
  bool whole = true;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = U16(bytes, i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = U16(bytes, i + 2);
      if (low < 0xDC00 || low > 0xDFFF) {
        whole = false;
        break;
      }
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of i then
      // passes over the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      whole = false;
      break;
    }
    AppendUtf8(out, c);
  }
  if (complete != nullptr) *complete = whole;
  return out;
}
