// Layout of the game font file F_FONTJ.vlm: a code count, a code table, three 4-bit glyph tables.
#pragma once

#include <cstdint>

namespace fontfile {

// The font file's name, and the build's working files for the code map and the variant map.
inline constexpr char kFontFileName[] = "F_FONTJ.vlm";
inline constexpr char kCodeMapFileName[] = "DATA1";
inline constexpr char kVariantMapFileName[] = "DATA2";

inline constexpr uint32_t kCodeCount = 7832;        // also the file's identification
inline constexpr uint32_t kCodeTableOffset = 4;     // 2 bytes a slot: trail byte, then lead byte
inline constexpr uint32_t kHalfWidthCells = 93;     // at the start of each glyph table
inline constexpr uint32_t kCellsPerTable = kHalfWidthCells + kCodeCount;
inline constexpr uint32_t kFileSize = 20113468;

struct GlyphTable {
  int kind;                 // FontKind: 1, 2 or 3
  uint32_t cellPixels;      // cell width and height
  uint32_t rowBytes;        // two pixels a byte
  uint32_t cellBytes;
  uint32_t tableOffset;
  uint32_t firstCodeCell;   // offset of code cell 0
};

inline constexpr GlyphTable kGlyphTables[3] = {
    {1, 20, 10, 200, 15668, 15668 + kHalfWidthCells * 200},
    {2, 24, 12, 288, 1600668, 1600668 + kHalfWidthCells * 288},
    {3, 64, 32, 2048, 3883068, 3883068 + kHalfWidthCells * 2048},
};
static_assert(kGlyphTables[0].firstCodeCell == 34268);
static_assert(kGlyphTables[1].firstCodeCell == 1627452);
static_assert(kGlyphTables[2].firstCodeCell == 4073532);
static_assert(kGlyphTables[2].tableOffset + kCellsPerTable * 2048 == kFileSize);

// The code count at the start of a font file image: unsigned 32-bit little-endian.
inline uint32_t CodeCountOf(const uint8_t* file) {
  return file[0] | file[1] << 8 | file[2] << 16 | static_cast<uint32_t>(file[3]) << 24;
}

// The table of a FontKind, or null for any other value.
inline const GlyphTable* GlyphTableForKind(int kind) {
  return kind >= 1 && kind <= 3 ? &kGlyphTables[kind - 1] : nullptr;
}

// Offset of code cell `slot` in a table.
inline uint32_t CodeCellOffset(const GlyphTable& table, uint32_t slot) {
  return table.firstCodeCell + slot * table.cellBytes;
}

// The half-width cells hold the single-byte characters 0x20–0x7E, then 0xA1–0xDF, two a cell: the
// first of a pair in the upper half, the second in the lower, each drawn into two quarter cells side by
// side. The position of a byte in that order, or -1 for a byte no cell holds.
inline int HalfWidthIndex(uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7E) return byte - 0x20;
  if (byte >= 0xA1 && byte <= 0xDF) return 0x7F - 0x20 + (byte - 0xA1);
  return -1;
}

}  // namespace fontfile
