// The game font file's code table and its code map.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assets {

// True for a two-byte code with the byte layout of the game's codes (Shift JIS): lead 0x81..0x9F or
// 0xE0..0xFC, trail 0x40..0xFC without 0x7F.
bool HasShiftJisLayout(uint16_t code);

// The 7832 slots: every code page 932 double-byte character outside the user-defined area, less the
// highest one below 0x889F, plus the 108 lowest free codes above 0x889F, ascending, with 0x814D
// repeated at slot 439.
std::vector<uint16_t> BuildCodeTable();

inline constexpr const char* kNoChange = "!!!no_change!!!";
inline constexpr size_t kDrawnCodes = 4892;
inline constexpr size_t kUnchangedCodes = 12;

// The code map, keyed by game code, ascending: the codes' two-byte GBK forms, as long as there are fewer
// than 4892 of them, and "!!!no_change!!!" for the first 12 codes whose character has none.
// Values are GBK bytes. Throws when the table cannot fill both quotas.
std::vector<std::pair<uint16_t, std::string>> BuildCodeMap(const std::vector<uint16_t>& codeTable);

}  // namespace assets
