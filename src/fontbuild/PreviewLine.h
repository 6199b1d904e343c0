// A line of text drawn as the build draws its 24-pixel glyph table: each character's cell, from the same
// faces, style and fallback, placed side by side. The window's preview shows exactly these pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"

// What a cell of a preview row shows besides its pixels.
enum class CellMark : uint8_t {
  kNotInGame,    // a character the game's code table has no place for: the game shows nothing
  kFromFallback, // a character the chosen face lacks, drawn by a fallback face
};
struct MarkedCell {
  uint32_t x = 0;      // the cell's first column
  uint32_t width = 0;  // its columns
  CellMark mark = CellMark::kNotInGame;
  std::string character;  // the character (UTF-8)
  std::string face;       // kFromFallback: the face that drew it (UTF-8)

  bool operator==(const MarkedCell&) const = default;
};

struct PreviewLineImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> levels;  // width × height cell levels 0..15, rows top down
  std::vector<MarkedCell> marks;  // left to right
  InkCount ink;  // the adjustment window's after rows: the cells drawn, and those that came out without ink
};

// A character of a line of GBK text and where its cell starts, cells of cellPixels side by side: a
// double-byte character takes a whole cell, a single byte half of one.
struct PlacedCell {
  uint32_t code;  // GBK code, or the single byte
  uint32_t x;     // the cell's first column
  bool wide;      // a whole cell
};
std::vector<PlacedCell> PlaceCells(std::string_view textGbk, uint32_t cellPixels, uint32_t* width);

// The pixel height of the preview: that of the build's 24-pixel table.
uint32_t PreviewCellPixels();

// Draws GBK text: a double-byte character fills a whole cell, a single byte half of one (its left half);
// a character no face has leaves its cell empty. A double-byte character the game's code table has no
// slot for (the carried maps') is not drawn, since the game shows nothing there: its cell is marked
// kNotInGame. style.height is taken from the 24-pixel table.
PreviewLineImage RenderPreviewLine(std::string_view textGbk, const std::string& faceGbk, FaceStyle style);

// Whether pixel (x, y) of a line lies on the one-pixel frame round a cell marked kNotInGame: the views
// draw it there in kGalleryNoPlaceMark, as the gallery frames a character the game has no cell for.
bool OnNotInGameFrame(const PreviewLineImage& line, uint32_t x, uint32_t y);
