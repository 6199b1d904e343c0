// Contrast and weight of a drawn glyph cell: plain arithmetic on the cell's 16 levels after drawing, so
// every platform gives the same bytes for the same drawn cell, and 0 leaves a cell exactly as drawn.
#pragma once

#include <cstdint>

#include "fontbuild/FontFileLayout.h"

constexpr int kLowestContrast = -3;
constexpr int kHighestContrast = 3;
constexpr int kLowestWeight = 0;
constexpr int kHighestWeight = 3;

inline bool TableContrastAllowed(int contrast) { return contrast >= kLowestContrast && contrast <= kHighestContrast; }
inline bool TableWeightAllowed(int weight) { return weight >= kLowestWeight && weight <= kHighestWeight; }

// The contrast curve, for a level 0..15 (an empty pixel stays empty at every step):
//   N > 0: round(15 × (v − N) / (15 − 3N)), held within 0..15: the faint fringe below level N goes,
//          levels above 5 darken (at +3 every level from 9 is full ink), so thin strokes stand out;
//   N < 0: round(5 + (v − 5) × (15 + 3N) / 15) for v > 0: every level drawn nearer to 5, softer.
// Level 5 is where the curves turn: it keeps its value at every step.
uint8_t ContrastLevel(uint8_t level, int contrast);

// Thickens the strokes by weight quarter pixels (0..3): each pixel takes weight/4 of its left neighbour's
// level, then of its upper neighbour's, as a second pass of the pen (a and b join to a + b − a·b/15).
// Then maps every level through the contrast curve. Ink the thickening pushes past the cell's right or
// bottom edge is cut.
void ToneCell(uint8_t* cell, const fontfile::GlyphTable& table, int contrast, int weight);
