#include "fontbuild/FallbackMatch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "fontbuild/FontBuild.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "platform/GlyphSources.h"

std::optional<InkRows> MeasureInkRows(const uint8_t* cell, const fontfile::GlyphTable& table) {
  std::optional<InkRows> rows;
  for (uint32_t y = 0; y < table.cellPixels; ++y) {
    const uint8_t* row = cell + static_cast<size_t>(y) * table.rowBytes;
    if (std::all_of(row, row + table.rowBytes, [](uint8_t pair) { return pair == 0; })) continue;
    if (!rows) rows = InkRows{y, y + 1};
    rows->bottom = y + 1;
  }
  return rows;
}

const std::vector<uint32_t>& FallbackReferenceCodes() {
  // Every 25th character of GB2312's first level (ordered by reading, so of every shape): the mean ink
  // of 151 characters is that of the thousands a fallback face draws, where a few boxy ones stand taller.
  static const std::vector<uint32_t> codes = [] {
    std::vector<uint32_t> list;
    uint32_t index = 0;
    for (uint32_t lead = 0xB0; lead <= 0xD7; ++lead) {
      for (uint32_t trail = 0xA1; trail <= 0xFE; ++trail) {
        if (lead == 0xD7 && trail > 0xF9) break;  // the level ends at D7F9
        if (index++ % 25 == 0) list.push_back(lead << 8 | trail);
      }
    }
    return list;
  }();
  return codes;
}

namespace {

// round(numerator / denominator), halves away from zero, for a positive denominator.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
  return numerator >= 0 ? (2 * numerator + denominator) / (2 * denominator)
                        : -((-2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

std::optional<FallbackFit> ChooseFallbackFit(const InkSums& chosen, const std::vector<InkCandidate>& candidates,
                                             int asDrawnHeight) {
  if (chosen.count == 0) return std::nullopt;
  const InkCandidate* best = nullptr;
  const auto rank = [&](const InkCandidate& candidate) {
    return std::make_tuple(std::llabs(candidate.ink.Heights() - chosen.Heights()),
                           std::abs(candidate.height - asDrawnHeight), candidate.height);
  };
  for (const InkCandidate& candidate : candidates) {
    if (candidate.ink.count != chosen.count) continue;
    if (best == nullptr || rank(candidate) < rank(*best)) best = &candidate;
  }
  if (best == nullptr) return std::nullopt;
  const int64_t offset = RoundedQuotient(chosen.TwiceCentres() - best->ink.TwiceCentres(), 2 * chosen.count);
  return FallbackFit{best->height, static_cast<int>(offset)};
}

namespace {

// A cell four times the table's, the glyph set one table cell down, so that no candidate's ink is cut
// at the cell's edges.
fontfile::GlyphTable MeasuringTable(const fontfile::GlyphTable& table) {
  const uint32_t pixels = 4 * table.cellPixels;
  return {table.kind, pixels, pixels / 2, pixels / 2 * pixels, 0, 0};
}

// The face's ink over the codes, each drawn into a measuring cell; a code it draws no ink for ends the
// sums there (they then cover fewer characters, and the candidate is not taken).
InkSums MeasureFace(const PassFace& face, const std::vector<uint32_t>& codes, const fontfile::GlyphTable& measuring,
                    int32_t shift) {
  std::vector<uint8_t> cell(measuring.cellBytes);
  InkSums sums;
  for (uint32_t code : codes) {
    std::optional<InkRows> rows;
    if (DrawCharacter(face, code, measuring, cell.data(), shift)) rows = MeasureInkRows(cell.data(), measuring);
    if (!rows) break;
    sums.Add(*rows);
  }
  return sums;
}

}  // namespace

std::optional<FallbackFit> MatchFallbackFace(const PassFace& primary, const PassFace& fallback,
                                             const std::string& fallbackGbk, const FaceStyle& style,
                                             const fontfile::GlyphTable& table) {
  const fontfile::GlyphTable measuring = MeasuringTable(table);
  const int32_t shift = static_cast<int32_t>(table.cellPixels);
  // The references both faces draw with ink at the asked height, summed as they are found: the sums
  // over the kept codes are the faces' whole measure at that height.
  std::vector<uint32_t> codes;
  std::vector<uint8_t> cell(measuring.cellBytes);
  InkSums chosen;
  InkSums asDrawn;
  for (uint32_t code : FallbackReferenceCodes()) {
    if (!FaceHasCharacter(primary.dc, code) || !FaceHasCharacter(fallback.dc, code)) continue;
    std::optional<InkRows> rows[2];
    for (int f = 0; f < 2; ++f) {
      if (!DrawCharacter(f == 0 ? primary : fallback, code, measuring, cell.data(), shift)) break;
      rows[f] = MeasureInkRows(cell.data(), measuring);
      if (!rows[f]) break;
    }
    if (!rows[0] || !rows[1]) continue;
    codes.push_back(code);
    chosen.Add(*rows[0]);
    asDrawn.Add(*rows[1]);
  }
  if (codes.empty()) return std::nullopt;
  if (asDrawn.Heights() <= 0) return std::nullopt;

  // The height that scales the fallback's ink to the chosen face's, and its neighbours: rounding of
  // sizes and hinting make ink grow by uneven steps.
  const int estimate = static_cast<int>(RoundedQuotient(int64_t{style.height} * chosen.Heights(), asDrawn.Heights()));
  std::vector<InkCandidate> candidates{{style.height, asDrawn}};
  for (int height = estimate - 3; height <= estimate + 3; ++height) {
    if (height == style.height || !TableHeightAllowed(table.cellPixels, height)) continue;
    const std::unique_ptr<PassFace> candidate = CreatePassFace(fallbackGbk, height, style.bold, style.italic);
    if (candidate == nullptr || candidate->dc == nullptr) continue;
    candidates.push_back({height, MeasureFace(*candidate, codes, measuring, shift)});
  }
  return ChooseFallbackFit(chosen, candidates, style.height);
}
