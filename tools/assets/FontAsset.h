// The game font file asset: the code table and base glyphs drawn with a Japanese face.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct FontFace {
  std::string file;
  int index = 0;
};

// The installed face of a family (compared as fontconfig compares names); throws when there is none.
FontFace FindFace(const std::string& family);

struct FontAsset {
  std::vector<uint8_t> bytes;   // the whole file
  uint32_t blankCodeCells = 0;  // code cells of one table left blank: no character, or none in the face
};

// Code count, code table, and three glyph tables: each code cell holds its code page 932 character and
// the first 79 half-width cells the characters 0x20..0x7E and 0xA1..0xDF, two a cell (upper and lower
// half, each drawn twice side by side); all drawn with the face by the glyph pass's placement rules.
FontAsset BuildFontAsset(const std::vector<uint16_t>& codeTable, const FontFace& face);

}  // namespace assets
