// Matching a fallback face to the chosen one: the rows a drawn glyph's ink takes in its cell, summed over
// reference characters both faces have, and the whole-pixel height and offset at which the fallback's
// ink box comes nearest the chosen face's. Everything is measured on drawn cells, so every platform
// chooses the same height and offset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fontbuild/FontFileLayout.h"

// The rows of a cell that hold ink (any level above 0): [top, bottom).
struct InkRows {
  uint32_t top = 0;
  uint32_t bottom = 0;
};
// Nothing for an empty cell.
std::optional<InkRows> MeasureInkRows(const uint8_t* cell, const fontfile::GlyphTable& table);

// Ink rows summed over characters, in whole rows so that comparisons are exact.
struct InkSums {
  int64_t tops = 0;
  int64_t bottoms = 0;
  int64_t count = 0;

  void Add(const InkRows& rows) {
    tops += rows.top;
    bottoms += rows.bottom;
    ++count;
  }
  int64_t Heights() const { return bottoms - tops; }
  int64_t TwiceCentres() const { return tops + bottoms; }
};

// The characters (GBK codes) both faces are measured on, a spread over the common Chinese characters.
const std::vector<uint32_t>& FallbackReferenceCodes();

// A fallback face's drawing for a table: the pixel height handed to font creation, and the rows its
// glyphs move down (negative: up) beyond the table's own shift.
struct FallbackFit {
  int height = 0;
  int offset = 0;

  bool operator==(const FallbackFit&) const = default;
};

// The fallback drawn at one candidate height, over the same characters as the chosen face.
struct InkCandidate {
  int height = 0;
  InkSums ink;
};

// The candidate whose summed ink height is nearest the chosen face's (a tie: the one nearest
// `asDrawnHeight`, then the lower), moved by the whole rows that bring its mean ink centre nearest the
// chosen face's (halves away from zero). Nothing when there is no candidate over the same count of
// characters as `chosen`, or that count is 0.
std::optional<FallbackFit> ChooseFallbackFit(const InkSums& chosen, const std::vector<InkCandidate>& candidates,
                                             int asDrawnHeight);
