// Bold and italic made from a face's regular glyph bitmap, for faces without a bold or italic of their
// own. Plain arithmetic on the 16-level bitmap, so every platform gives the same bytes for the same
// regular glyph.
#pragma once

#include <cstdint>
#include <vector>

// A glyph bitmap as the rasteriser gives it: black box, origin (x right, y up from the baseline to the
// upper-left corner), rows of GlyphPitch(blackBoxX) coverage bytes 0..16.
struct OwnedGlyph {
  uint32_t blackBoxX = 0;
  uint32_t blackBoxY = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  std::vector<uint8_t> bits;
};

// An overstrike one pixel to the right, as a second pass of the pen: coverages a and b join to
// a + b − a·b/16. One column wider.
void EmboldenGlyph(OwnedGlyph& glyph);

// A shear of one pixel to the right for every four rows up, about the row pivotY pixels above the
// baseline (rows above it lean right, rows below it left), each row split between two columns by its
// fraction.
void SlantGlyph(OwnedGlyph& glyph, int32_t pivotY);
