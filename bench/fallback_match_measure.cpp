// How near a matched fallback face draws to the chosen face: for each pair and table, over the GB2312
// characters both faces have, the mean ink top, bottom, centre and height of the chosen face against the
// fallback drawn alone, first as the size rules draw it, then at the matched --size and --shift, then at
// the heights around the matched one (each at its own best shift), so that the chosen one can be seen to
// be the best tried. Prints a table; exits 1 when a matched pair is more than 0.5 px apart in mean ink
// centre or a pixel or more in mean ink height.
//   fallback_match_measure [FACE FALLBACK]...   (default: the three pairs measured for the match)
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fontbuild/FallbackMatch.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphDrawing.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

struct Pair {
  std::string face;
  std::string fallback;
};

// Mean ink rows, in pixels.
struct MeanInk {
  double top = 0;
  double bottom = 0;
  double Centre() const { return (top + bottom) / 2; }
  double Height() const { return bottom - top; }
};

std::vector<uint32_t> BothHave(const PassFace& a, const PassFace& b) {
  std::vector<uint32_t> codes;
  for (uint32_t lead = 0xB0; lead <= 0xF7; ++lead) {
    for (uint32_t trail = 0xA1; trail <= 0xFE; ++trail) {
      const uint32_t code = lead << 8 | trail;
      if (GbkCodeToUnicode(code) && FaceHasCharacter(a.dc, code) && FaceHasCharacter(b.dc, code)) codes.push_back(code);
    }
  }
  return codes;
}

// Ink of the codes drawn into cells of the table as the build draws them; a code either face leaves
// empty is measured for neither (`keep` marks them).
MeanInk Measure(const PassFace& face, const std::vector<uint32_t>& codes, const fontfile::GlyphTable& table,
                int shift, std::vector<bool>& keep) {
  std::vector<uint8_t> cell(table.cellBytes);
  InkSums sums;
  std::vector<InkRows> rows(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    std::optional<InkRows> ink;
    if (DrawCharacter(face, codes[i], table, cell.data(), shift)) ink = MeasureInkRows(cell.data(), table);
    if (!ink) keep[i] = false;
    else rows[i] = *ink;
  }
  for (size_t i = 0; i < codes.size(); ++i) {
    if (keep[i]) sums.Add(rows[i]);
  }
  if (sums.count == 0) return {};
  return {static_cast<double>(sums.tops) / sums.count, static_cast<double>(sums.bottoms) / sums.count};
}

struct Comparison {
  MeanInk chosen;
  MeanInk fallback;
};
Comparison Compare(const PassFace& chosen, const PassFace& fallback, const std::vector<uint32_t>& codes,
                   const fontfile::GlyphTable& table, int shift) {
  std::vector<bool> keep(codes.size(), true);
  Measure(chosen, codes, table, 0, keep);
  Measure(fallback, codes, table, shift, keep);
  return {Measure(chosen, codes, table, 0, keep), Measure(fallback, codes, table, shift, keep)};
}

void PrintRow(const char* what, int height, int shift, const Comparison& c) {
  std::printf("    %-9s --size %3d --shift %3d  top %6.2f/%6.2f  bottom %6.2f/%6.2f  centre apart %5.2f  height apart %5.2f\n",
              what, height, shift, c.chosen.top, c.fallback.top, c.chosen.bottom, c.fallback.bottom,
              std::fabs(c.chosen.Centre() - c.fallback.Centre()), std::fabs(c.chosen.Height() - c.fallback.Height()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Pair> pairs;
  for (int i = 1; i + 1 < argc; i += 2) pairs.push_back({argv[i], argv[i + 1]});
  if (pairs.empty()) {
    pairs = {{"AR PL KaitiM GB", "Noto Sans CJK SC"},
             {"AR PL KaitiM GB", "WenQuanYi Micro Hei"},
             {"AR PL UMing CN", "WenQuanYi Micro Hei"}};
  }
  bool allNear = true;
  for (const Pair& pair : pairs) {
    std::printf("%s with fallback %s\n", pair.face.c_str(), pair.fallback.c_str());
    const std::string faceGbk = Utf8ToGbk(pair.face), fallbackGbk = Utf8ToGbk(pair.fallback);
    for (const fontfile::GlyphTable& table : fontfile::kGlyphTables) {
      const int cell = static_cast<int>(table.cellPixels);
      const std::unique_ptr<PassFace> chosen = CreatePassFace(faceGbk, cell, false, false);
      const std::unique_ptr<PassFace> asDrawn = CreatePassFace(fallbackGbk, cell, false, false);
      if (chosen == nullptr || chosen->dc == nullptr || asDrawn == nullptr || asDrawn->dc == nullptr) {
        std::printf("  a face cannot be created\n");
        return 2;
      }
      const std::vector<uint32_t> codes = BothHave(*chosen, *asDrawn);
      std::printf("  %d px table, %zu characters both have\n", cell, codes.size());
      PrintRow("unmatched", cell, 0, Compare(*chosen, *asDrawn, codes, table, 0));
      const std::optional<FallbackFit> fit =
          MatchFallbackFace(*chosen, *asDrawn, fallbackGbk, FaceStyle{cell, false, false, fallbackGbk}, table);
      if (!fit) {
        std::printf("    no reference character both have: drawn unmatched\n");
        continue;
      }
      for (int height = fit->height - 2; height <= fit->height + 2; ++height) {
        const std::unique_ptr<PassFace> face = CreatePassFace(fallbackGbk, height, false, false);
        if (face == nullptr || face->dc == nullptr) continue;
        Comparison at = Compare(*chosen, *face, codes, table, 0);
        const int shift = height == fit->height
                              ? fit->offset
                              : static_cast<int>(std::lround(at.chosen.Centre() - at.fallback.Centre()));
        at = Compare(*chosen, *face, codes, table, shift);
        PrintRow(height == fit->height ? "matched" : "tried", height, shift, at);
        if (height == fit->height && (std::fabs(at.chosen.Centre() - at.fallback.Centre()) > 0.5 ||
                                      std::fabs(at.chosen.Height() - at.fallback.Height()) >= 1.0)) {
          allNear = false;
        }
      }
    }
  }
  std::printf(allNear ? "every matched pair within 0.5 px (centre) and 1 px (height)\n"
                      : "a matched pair is further apart than 0.5 px (centre) or 1 px (height)\n");
  return allNear ? 0 : 1;
}
