// What a face's own tables say of it, read from their bytes without a font library: the family names
// its 'name' table carries (for telling whether a requested name, English or localised, is one of the
// selected face's own names), and the code pages and PANOSE class its 'OS/2' table declares.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Family names (name IDs 1 and 16) in UTF-8, once each, in table order: Unicode and Windows records
// (UTF-16BE) and Macintosh Roman records of plain ASCII. A malformed table gives what was read before
// the fault.
std::vector<std::string> FamilyNamesInNameTable(std::span<const uint8_t> table);

// The fields of an 'OS/2' table the choice of fallback faces reads.
struct Os2Fields {
  uint32_t codePageRange1 = 0;  // ulCodePageRange1: bit 17 code page 932, 18 936, 19 949, 20 950
  uint8_t panoseFamilyType = 0;  // PANOSE bFamilyType: 2 for Latin text
  uint8_t panoseSerifStyle = 0;  // PANOSE bSerifStyle: 2..10 serif, 11..13 sans serif
};
// Nothing for a table shorter than version 0's 78 bytes; no code pages before version 1.
std::optional<Os2Fields> ReadOs2Table(std::span<const uint8_t> table);

// UTF-16BE text (a name record's) as UTF-8, up to the first unpaired surrogate; *complete tells whether
// the whole text converted.
std::string Utf16BeToUtf8(std::span<const uint8_t> bytes, bool* complete = nullptr);

// Whether two family names are the same for a font mapper: ASCII case and blanks do not count.
bool SameFaceName(std::string_view a, std::string_view b);
