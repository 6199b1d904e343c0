/*
 * Builds the font file in memory from a code table and an installed face. BuildFontAsset zeroes a
 * buffer of the fixed file size, writes the code count and the codes, then fills each glyph table
 * with half-width cells followed by code cells. The slot number ties the parts together: it
 * selects both a code's place in the code table and its cell in each glyph table. The face is
 * opened anew for each size, and a character that cannot be drawn leaves zero bytes behind.
 */
#include "FontAsset.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "CodePages.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "platform/FontNameTable.h"
#include "platform/posix/FontMatch.h"
#include "platform/posix/GlyphRasterizer.h"

namespace assets {

namespace {

using fontfile::GlyphTable;

std::unique_ptr<raster::SizedFace> OpenFace(const FontFace& face, int height) {
  std::unique_ptr<raster::SizedFace> sized = raster::SizedFace::Open(face.file, face.index, height);
  if (sized == nullptr)
    throw std::runtime_error("cannot open " + face.file + " at " + std::to_string(height) + " px");
  return sized;
}

// Draws a character into a cell by the glyph pass's rules; false (cell left blank) when the face lacks it.
bool DrawCharacter(raster::SizedFace& face, std::optional<char32_t> character, const GlyphTable& table,
                   uint8_t* cell) {
  raster::RasterGlyph glyph;
  if (!character || !face.Render(*character, &glyph)) return false;
  // The bitmap only borrows the bits of the local glyph, so it must not outlive this call. A glyph
  // without pixels passes a null pointer and size 0.
  const GlyphBitmap bitmap{glyph.blackBoxX,
                           glyph.blackBoxY,
                           glyph.originX,
                           glyph.originY,
                           glyph.bits.empty() ? nullptr : glyph.bits.data(),
                           static_cast<uint32_t>(glyph.bits.size())};
  DrawGlyphIntoCell(cell, table, face.metrics().size.ascent, bitmap);
  return true;
}

// Half-width characters of code page 932, in the order their cells hold them.
std::vector<uint16_t> HalfWidthCodes() {
  // 95 codes from the first range and 63 from the second make 158, which fill 79 cells at two a
  // cell.
  std::vector<uint16_t> codes;
  for (uint16_t code = 0x20; code <= 0x7E; ++code) codes.push_back(code);
  for (uint16_t code = 0xA1; code <= 0xDF; ++code) codes.push_back(code);
  return codes;
}

// A half-width cell: the character of the upper half is drawn into quarter cells (half as wide, half as
// high) at the top left and top right, the one of the lower half likewise below.
void DrawHalfWidthCells(const GlyphTable& table, uint8_t* tableStart, const FontFace& face) {
  const uint32_t quarterPixels = table.cellPixels / 2;
  // A row packs two pixels into a byte: with 32-pixel cells a quarter is 16 pixels wide, 8 bytes a
  // row and 128 bytes in all.
  const GlyphTable quarter{
      table.kind, quarterPixels, quarterPixels / 2, quarterPixels * (quarterPixels / 2), 0, 0};
  std::unique_ptr<raster::SizedFace> sized = OpenFace(face, static_cast<int>(quarterPixels));
  const std::vector<uint16_t> codes = HalfWidthCodes();
  std::vector<uint8_t> drawn(quarter.cellBytes);
  for (size_t i = 0; i < codes.size(); ++i) {
    // Consecutive codes share a cell, even indexes above and odd ones below. 0x41 has index 33, so
    // it goes into the lower half of cell 16.
    uint8_t* cell = tableStart + (i / 2) * table.cellBytes;
    if (!DrawCharacter(*sized, Cp932ToUnicode(codes[i]), quarter, drawn.data())) continue;
    const uint32_t firstRow = i % 2 == 0 ? 0 : quarterPixels;
    for (uint32_t row = 0; row < quarterPixels; ++row) {
      // Copied row by row because a row of the full cell is twice as long as one of the quarter;
      // the two copies fill it side by side.
      uint8_t* target = cell + (firstRow + row) * table.rowBytes;
      const uint8_t* source = drawn.data() + row * quarter.rowBytes;
      std::memcpy(target, source, quarter.rowBytes);
      std::memcpy(target + quarter.rowBytes, source, quarter.rowBytes);
    }
  }
}

}  // namespace

// Takes the first candidate that carries the requested family name. The name check matters because
// the sorted list may also offer substitutes, which would silently change the glyphs.
FontFace FindFace(const std::string& family) {
  fontmatch::FaceRequest request;
  request.family = family;
  const std::vector<fontmatch::FaceCandidate> sorted = fontmatch::SortFaces(request);
  for (const fontmatch::FaceCandidate& candidate : sorted) {
    for (const std::string& name : candidate.families) {
      if (SameFaceName(name, family)) return FontFace{candidate.file, candidate.index};
    }
  }
  throw std::runtime_error("the face " + family + " is not installed");
}

FontAsset BuildFontAsset(const std::vector<uint16_t>& codeTable, const FontFace& face) {
  // The loops below index codeTable up to the fixed count, so a shorter table would be read past
  // its end.
  if (codeTable.size() != fontfile::kCodeCount)
    throw std::runtime_error("the code table must have 7832 slots");
  FontAsset asset;
  asset.bytes.assign(fontfile::kFileSize, 0);
  uint8_t* file = asset.bytes.data();
  const uint32_t count = fontfile::kCodeCount;
  // Least significant byte first: 7832 is 0x1E98 and is stored as 98 1E 00 00. The codes below
  // follow the same order, 0x889F as 9F 88.
  for (int i = 0; i < 4; ++i) file[i] = static_cast<uint8_t>(count >> (8 * i));
  for (uint32_t slot = 0; slot < count; ++slot) {
    file[fontfile::kCodeTableOffset + 2 * slot] = static_cast<uint8_t>(codeTable[slot] & 0xFF);
    file[fontfile::kCodeTableOffset + 2 * slot + 1] = static_cast<uint8_t>(codeTable[slot] >> 8);
  }

  for (const GlyphTable& table : fontfile::kGlyphTables) {
    DrawHalfWidthCells(table, file + table.tableOffset, face);
    std::unique_ptr<raster::SizedFace> sized = OpenFace(face, static_cast<int>(table.cellPixels));
    uint32_t blank = 0;
    for (uint32_t slot = 0; slot < count; ++slot) {
      uint8_t* cell = file + fontfile::CodeCellOffset(table, slot);
      // The 108 free codes that BuildCodeTable adds have no character, so a table from there gives
      // at least that many blanks.
      if (!DrawCharacter(*sized, Cp932ToUnicode(codeTable[slot]), table, cell)) ++blank;
    }
    // The same slots recur in each glyph table, so the largest count is kept rather than the sum.
    asset.blankCodeCells = std::max(asset.blankCodeCells, blank);
  }
  return asset;
}

}  // namespace assets
