// Placing one rasterised glyph into a 4-bit cell of a glyph table, and reading cells back.
#pragma once

#include <cstdint>

#include "fontbuild/FontFileLayout.h"

// What the rasteriser reports of a glyph: black box and origin (x right, y up from the baseline
// to the bitmap's upper-left corner), rows of `pitch` coverage bytes (0..16).
struct GlyphBitmap {
  uint32_t blackBoxX;
  uint32_t blackBoxY;
  int32_t originX;
  int32_t originY;
  const uint8_t* bits;  // may be null when bitSize is 0
  uint32_t bitSize;     // bytes available at bits
};

// Source rows are aligned to 4 bytes.
inline uint32_t GlyphPitch(uint32_t blackBoxX) { return (blackBoxX + 3) & ~3u; }

// Clears the cell, then copies the bitmap with its top row on cell row ascent − originY and its left
// column on 2 × (originX / 2). Coverage 16 is stored as 15; pairs outside the cell are dropped;
// source bytes beyond bitSize count as 0.
void DrawGlyphIntoCell(uint8_t* cell, const fontfile::GlyphTable& table, int32_t ascent, const GlyphBitmap& glyph);

// The coverage level (0..15) of pixel (x, y) of a cell.
inline uint8_t ReadCellPixel(const uint8_t* cell, const fontfile::GlyphTable& table, uint32_t x, uint32_t y) {
  const uint8_t byte = cell[y * table.rowBytes + x / 2];
  return x % 2 == 0 ? byte & 0x0F : byte >> 4;
}

// Whether any pixel of a cell has ink.
bool CellHasInk(const uint8_t* cell, const fontfile::GlyphTable& table);

// The cells a table drew whose characters have ink, and how many of them came out without any. When most
// did, the table's adjustment (or its face) leaves the game's text unreadable: shifted out of the cells,
// shrunk to nothing or toned away.
struct InkCount {
  uint32_t drawn = 0;
  uint32_t blank = 0;

  // A cell drawn for a GBK character. GBK's ideographic space (0xA1A1), the one blank character the game's
  // code table holds, is drawn without ink by any face and is not counted.
  void Add(uint32_t gbkCode, const uint8_t* cell, const fontfile::GlyphTable& table);
  bool MostlyBlank() const { return blank * 2 > drawn; }
};
