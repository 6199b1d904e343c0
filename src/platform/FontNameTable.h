// The family names a font's 'name' table carries, for telling whether a requested name (English or
// localised) is one of the selected face's own names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Family names (name IDs 1 and 16) in UTF-8, once each, in table order: Unicode and Windows records
// (UTF-16BE) and Macintosh Roman records of plain ASCII. A malformed table gives what was read before
// the fault.
std::vector<std::string> FamilyNamesInNameTable(std::span<const uint8_t> table);

// UTF-16BE text (a name record's) as UTF-8, up to the first unpaired surrogate; *complete tells whether
// the whole text converted.
std::string Utf16BeToUtf8(std::span<const uint8_t> bytes, bool* complete = nullptr);

// Whether two family names are the same for a font mapper: ASCII case and blanks do not count.
bool SameFaceName(std::string_view a, std::string_view b);
