/*
 * Checks how a requested height becomes a pixel size with ascent and descent, which face answers a
 * font request, and how opened faces are reused. The size tests need no font file: metrics are
 * plain numbers, and the helpers assemble VDMX tables byte by byte, which go to the table lookup
 * alone and then to the full choice, where scaling takes over if the table has no answer. Face
 * choice works on made-up candidates too. The last test draws from real fonts at fixed system
 * paths, so those must be installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TempDir.h"
#include "platform/posix/FontMatch.h"
#include "platform/posix/GlyphRasterizer.h"

namespace {

using raster::ChooseSize;
using raster::FaceVerticalMetrics;
using raster::SizeChoice;
using raster::VdmxSizeForHeight;

// Appends the low 16 bits, high byte first, as font tables store numbers. A negative value goes
// out in two's complement: -4 becomes FF FC.
void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// yMin is negative below the baseline, so an entry is yMax - yMin pixels tall: 16 and -4 make 20.
struct VdmxEntry {
  int ppem, yMax, yMin;
};
// Entries must be listed by ascending ppem, since the group header takes its smallest and largest
// size from the two ends of the list.
struct VdmxRatio {
  uint8_t xRatio, yStart, yEnd;
  std::vector<VdmxEntry> entries;
};

// A VDMX table: header, ratio records, group offsets, then one group per ratio.
std::vector<uint8_t> Vdmx(const std::vector<VdmxRatio>& ratios) {
  std::vector<uint8_t> table;
  Put16(table, 1);
  Put16(table, static_cast<int>(ratios.size()));
  Put16(table, static_cast<int>(ratios.size()));
  for (const VdmxRatio& ratio : ratios)
    table.insert(table.end(), {0, ratio.xRatio, ratio.yStart, ratio.yEnd});
  // Offsets count from the start of the table, and the groups follow the offset array itself,
  // hence 2 more bytes per ratio. Two ratios put the first group at 6 + 8 + 4 = 18; if it holds
  // one entry, the second starts at 18 + 4 + 6 = 28.
  size_t offset = table.size() + 2 * ratios.size();
  for (const VdmxRatio& ratio : ratios) {
    Put16(table, static_cast<int>(offset));
    offset += 4 + 6 * ratio.entries.size();
  }
  for (const VdmxRatio& ratio : ratios) {
    Put16(table, static_cast<int>(ratio.entries.size()));
    table.push_back(ratio.entries.empty() ? 0 : static_cast<uint8_t>(ratio.entries.front().ppem));
    table.push_back(ratio.entries.empty() ? 0 : static_cast<uint8_t>(ratio.entries.back().ppem));
    for (const VdmxEntry& entry : ratio.entries) {
      Put16(table, entry.ppem);
      Put16(table, entry.yMax);
      Put16(table, entry.yMin);
    }
  }
  return table;
}

TEST(GlyphSizeRules, ScalingRule) {
  struct Case {
    const char* name;
    FaceVerticalMetrics metrics;
    int height;
    SizeChoice expected;
  };
  // A positive height is a whole cell, a negative one the em itself. Ascent and descent are
  // rounded separately, so together they may exceed the cell: for height 64, 2048 × 64 / 2401 =
  // 54.59 → 55, then 51.51 → 52 and 12.97 → 13, which is 65.
  const std::vector<Case> cases = {
      // 2048 × 20 / 2401 = 17.06 → 17; 2401 × 17 / 2048 = 19.93 → 20, not above 20.
      {"cell height", {2048, 1918, 483, 1918, -483}, 20, {17, 16, 4}},
      {"cell height 64", {2048, 1918, 483, 1918, -483}, 64, {55, 52, 13}},
      // 1000 × 21 / 2000 = 10.5 → 11, but 2000 × 11 / 1000 = 22 > 21: one less.
      {"rounded up past the cell", {1000, 1500, 500, 0, 0}, 21, {10, 15, 5}},
      {"descent stored negated", {1000, 1500, -500, 0, 0}, 21, {10, 15, 5}},
      {"no OS/2 metrics: hhea", {1000, 0, 0, 800, -200}, 20, {20, 16, 4}},
      {"negative height is the em", {2048, 1918, 483, 1918, -483}, -20, {20, 19, 5}},
      {"zero height is a default cell", {1000, 800, 200, 0, 0}, 0, {16, 13, 3}},
      {"no usable metrics", {0, 0, 0, 0, 0}, 20, {20, 16, 4}},
      {"never below one pixel", {1000, 800, 200, 0, 0}, 1, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SizeChoice got = ChooseSize(c.metrics, c.height);
    EXPECT_EQ(got.ppem, c.expected.ppem);
    EXPECT_EQ(got.ascent, c.expected.ascent);
    EXPECT_EQ(got.descent, c.expected.descent);
  }
}

TEST(GlyphSizeRules, VdmxEntryForTheHeightWins) {
  // The 2:1 record stands first on purpose: a lookup that took the first record without checking
  // its ratio would see only an entry 198 pixels tall and find nothing for 20.
  const std::vector<uint8_t> table =
      Vdmx({{2, 1, 1, {{10, 99, -99}}},  // 2:1 only, does not fit a square device
            {1, 1, 1, {{16, 16, -4}, {17, 17, -4}, {18, 18, -5}, {19, 19, -5}}}});
  const FaceVerticalMetrics metrics{2048, 1918, 483, 1918, -483};
  struct Case {
    int height;
    std::optional<SizeChoice> expected;
  };
  const std::vector<Case> cases = {
      {20, SizeChoice{16, 16, 4}},  // exact
      {22, SizeChoice{17, 17, 4}},  // 21 fits, 23 does not
      {24, SizeChoice{19, 19, 5}},  // 24 exactly, the largest pixel size with it
      {25, std::nullopt},           // beyond the table
      {19, std::nullopt},           // below its first entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(VdmxSizeForHeight(table, c.height), c.expected);
  }
  // Scaling alone gives 17 pixels at height 20, so 16 shows that the table was asked first.
  EXPECT_EQ(ChooseSize(metrics, 20, table), (SizeChoice{16, 16, 4}));
  EXPECT_EQ(ChooseSize(metrics, 25, table), ChooseSize(metrics, 25));

  // A record for all ratios (all zero) fits too.
  EXPECT_EQ(VdmxSizeForHeight(Vdmx({{0, 0, 0, {{12, 12, -3}, {13, 14, -3}}}}), 15), (SizeChoice{12, 12, 3}));
}

TEST(GlyphSizeRules, MalformedVdmxIsIgnored) {
  const std::vector<uint8_t> good = Vdmx({{1, 1, 1, {{16, 16, -4}, {17, 17, -4}}}});
  // The whole table has 28 bytes: 12 before the group, 4 of group header and two entries of 6.
  // Cuts of 22 to 27 bytes still hold the entry matching height 20, yet must be refused, so a
  // group counts only when it is complete.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
    EXPECT_FALSE(VdmxSizeForHeight(cut, 20).has_value());
  }
  std::vector<uint8_t> farOffset = good;
  // With one ratio the offset lies in bytes 10 and 11, so its value 12 turns into 0xFF0C.
  farOffset[10] = 0xFF;  // the group offset points past the end
  EXPECT_FALSE(VdmxSizeForHeight(farOffset, 20).has_value());
}

TEST(FaceChoice, PrimaryFaceRules) {
  using fontmatch::FaceCandidate;
  using fontmatch::FaceRequest;
  // Whether a face writes Chinese is its glyphs' answer, here the file name's.
  auto face = [](std::string family, bool chinese) {
    FaceCandidate candidate;
    candidate.file = family + (chinese ? ".chinese.ttf" : ".ttf");
    candidate.families = {family, family + " localised"};
    return candidate;
  };
  const fontmatch::WritesChinese writesChinese = [](const FaceCandidate& candidate) {
    return candidate.file.ends_with(".chinese.ttf");
  };
  // The order is the preference, best first, and the expected results are indexes into it: the
  // best Chinese face is the first one that writes Chinese, 2.
  const std::vector<FaceCandidate> sorted = {face("Latin Sans", false), face("Japanese Gothic", false),
                                             face("Chinese Hei", true), face("Chinese Song", true)};
  struct Case {
    const char* name;
    std::vector<FaceCandidate> candidates;
    FaceRequest request;
    int expected;
  };
  // With the flag set, a name match counts only if that face writes Chinese; without it the name
  // decides alone. When nothing qualifies, index 0 is taken, and -1 is left for an empty list.
  const std::vector<Case> cases = {
      {"named Chinese face", sorted, {"Chinese Song", true}, 3},
      {"localised name, other case and blanks", sorted, {"chinesesong LOCALISED", true}, 3},
      {"Latin name with the Chinese set: best Chinese face", sorted, {"Latin Sans", true}, 2},
      {"unknown name: best Chinese face", sorted, {"Nothing", true}, 2},
      {"Latin name without the Chinese set", sorted, {"Latin Sans", false}, 0},
      {"Japanese face by name without the Chinese set", sorted, {"Japanese Gothic", false}, 1},
      {"no Chinese face installed: the best face", {face("Latin Sans", false)}, {"Chinese Hei", true}, 0},
      {"no face at all", {}, {"Chinese Hei", true}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fontmatch::ChoosePrimaryFace(c.candidates, c.request, writesChinese), c.expected);
  }
}

// A sized face lends its FreeType face back for the next font of the same file: a reopened face draws as
// a newly opened one at its own size, and a file replaced meanwhile is read anew.
TEST(FaceReuse, AReopenedFaceDrawsAsNewAndAReplacedFileIsReadAnew) {
  const std::string kai = "/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf";
  const std::string song = "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf";
  const char32_t c = U'\u6C38';  // 永
  // The face is destroyed on return, which lets a later call for the same file take it over. If
  // opening fails, the failure is recorded, Render is skipped and the glyph comes back undrawn.
  const auto draw = [&](const std::string& file, int height) {
    std::unique_ptr<raster::SizedFace> face = raster::SizedFace::Open(file, 0, height);
    raster::RasterGlyph glyph;
    EXPECT_TRUE(face != nullptr && face->Render(c, &glyph));
    return glyph.bits;
  };
  const std::vector<uint8_t> kai24 = draw(kai, 24), kai64 = draw(kai, 64);
  // Two fonts of the face at once, at different sizes, each drawing at its own.
  {
    std::unique_ptr<raster::SizedFace> small = raster::SizedFace::Open(kai, 0, 24);
    std::unique_ptr<raster::SizedFace> large = raster::SizedFace::Open(kai, 0, 64);
    ASSERT_TRUE(small && large);
    raster::RasterGlyph glyph;
    // The font opened first is drawn last: if both shared one size setting, the small one would
    // now draw at 64.
    ASSERT_TRUE(large->Render(c, &glyph));
    EXPECT_EQ(glyph.bits, kai64);
    ASSERT_TRUE(small->Render(c, &glyph));
    EXPECT_EQ(glyph.bits, kai24);
  }
  EXPECT_EQ(draw(kai, 24), kai24);
  EXPECT_EQ(draw(kai, 64), kai64);

  TempDir dir;
  const std::string copy = dir.file("face.ttf");
  WriteWholeFile(copy, ReadWholeFile(kai));
  EXPECT_EQ(draw(copy, 24), kai24);
  WriteWholeFile(copy, ReadWholeFile(song) + std::string(1, '\0'));  // another size, whatever the clock
  const std::vector<uint8_t> songDrawn = draw(copy, 24);
  EXPECT_EQ(songDrawn, draw(song, 24));
  // Shows that the two fonts really differ in this character; otherwise a stale face could pass
  // the comparison above.
  EXPECT_NE(songDrawn, kai24);
}

}  // namespace
