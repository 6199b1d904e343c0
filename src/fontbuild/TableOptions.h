// How the player adjusts one glyph table's drawing: what a build request, a choice, a failure and the
// window's adjustment form all speak of.
#pragma once

struct TableOptions {
  int height = 0;  // pixel height handed to font creation; 0: the table's cell size. Allowed: 1 to twice the cell
  int shift = 0;   // whole pixels the glyphs move down (negative: up) inside the cell. Allowed: within ± the cell
  int contrast = 0;  // steps of the contrast curve applied to the drawn cells (GlyphTone.h): −3 to +3
  int weight = 0;    // quarter pixels the drawn strokes thicken by: 0 to 3

  bool operator==(const TableOptions&) const = default;
};
