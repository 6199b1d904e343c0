// The fallback match: the ink rows of drawn cells, the choice among measured candidates, and the height
// and offset chosen for a real pair of faces, as the drawer then draws with them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "fontbuild/FallbackMatch.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphDrawing.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

const fontfile::GlyphTable& kSmall = fontfile::kGlyphTables[0];

TEST(FallbackMatch, InkRowsOfACellCountEveryPixelOfEitherNibble) {
  std::vector<uint8_t> cell(kSmall.cellBytes, 0);
  EXPECT_FALSE(MeasureInkRows(cell.data(), kSmall).has_value()) << "an empty cell has no ink";
  cell[7 * kSmall.rowBytes + 1] = 0x10;  // x = 3, y = 7: a high nibble, level 1
  std::optional<InkRows> rows = MeasureInkRows(cell.data(), kSmall);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->top, 7u);
  EXPECT_EQ(rows->bottom, 8u);
  cell[0] = 0x01;                                                    // the first pixel
  cell[(kSmall.cellPixels - 1) * kSmall.rowBytes + kSmall.rowBytes - 1] = 0xF0;  // the last one
  rows = MeasureInkRows(cell.data(), kSmall);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->top, 0u);
  EXPECT_EQ(rows->bottom, kSmall.cellPixels);
}

InkSums Sums(int64_t tops, int64_t bottoms, int64_t count) {
  InkSums sums;
  sums.tops = tops;
  sums.bottoms = bottoms;
  sums.count = count;
  return sums;
}

TEST(FallbackMatch, TheCandidateNearestInHeightMovedToTheNearestCentre) {
  // The chosen face over 4 characters: ink rows 2..18 on average (height 16, centre 10).
  const InkSums chosen = Sums(8, 72, 4);
  struct Case {
    const char* what;
    std::vector<InkCandidate> candidates;
    std::optional<FallbackFit> fit;
  };
  const Case cases[] = {
      {"nearest height wins; its centre 1.25 rows higher moves it down 1",
       {{20, Sums(20, 60, 4)}, {22, Sums(4, 66, 4)}, {24, Sums(0, 72, 4)}}, FallbackFit{22, 1}},
      {"a tie in height goes to the height nearest the asked one; half a row rounds away from zero",
       {{17, Sums(10, 70, 4)}, {22, Sums(4, 72, 4)}}, FallbackFit{22, 1}},
      {"an exact tie (same distance both sides) to the lower",
       {{21, Sums(8, 72, 4)}, {19, Sums(8, 72, 4)}}, FallbackFit{19, 0}},
      {"half a row up rounds away from zero", {{20, Sums(10, 74, 4)}}, FallbackFit{20, -1}},
      {"a candidate over fewer characters is not taken", {{20, Sums(8, 72, 3)}}, std::nullopt},
      {"no candidate", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseFallbackFit(chosen, c.candidates, 20), c.fit);
  }
  EXPECT_EQ(ChooseFallbackFit(InkSums{}, {{20, InkSums{}}}, 20), std::nullopt) << "nothing to match";
}

uint32_t GbkCode(const char* utf8) {
  const std::string gbk = Utf8ToGbk(utf8);
  return static_cast<uint8_t>(gbk[0]) * 256u + static_cast<uint8_t>(gbk[1]);
}

// The mean ink of the reference characters, drawn by a face into cells of the table moved by shift.
InkSums ReferenceInk(const PassFace& face, const fontfile::GlyphTable& table, int shift) {
  std::vector<uint8_t> cell(table.cellBytes);
  InkSums sums;
  for (uint32_t code : FallbackReferenceCodes()) {
    if (!DrawCharacter(face, code, table, cell.data(), shift)) continue;
    if (const std::optional<InkRows> rows = MeasureInkRows(cell.data(), table)) sums.Add(*rows);
  }
  return sums;
}

TEST(FallbackMatch, ASongFaceWithASansFallbackPerTable) {
  const std::string face = Utf8ToGbk("AR PL KaitiM GB"), fallback = Utf8ToGbk("Noto Sans CJK SC");
  const FallbackFit expected[] = {{25, -3}, {30, -5}, {83, -14}};
  for (size_t i = 0; i < 3; ++i) {
    const fontfile::GlyphTable& table = fontfile::kGlyphTables[i];
    SCOPED_TRACE(table.cellPixels);
    const int cell = static_cast<int>(table.cellPixels);
    const std::unique_ptr<PassFace> chosen = CreatePassFace(face, cell, false, false);
    const std::unique_ptr<PassFace> asDrawn = CreatePassFace(fallback, cell, false, false);
    ASSERT_TRUE(chosen && chosen->dc && asDrawn && asDrawn->dc);
    const std::optional<FallbackFit> fit =
        MatchFallbackFace(*chosen, *asDrawn, fallback, FaceStyle{cell, false, false, fallback}, table);
    ASSERT_TRUE(fit);
    EXPECT_EQ(*fit, expected[i]);
    // At that height and offset the sans face's ink on the references sits where the Kai face's does:
    // mean centre within half a row, mean height within a row (unmatched it stands shorter and lower).
    const std::unique_ptr<PassFace> matched = CreatePassFace(fallback, fit->height, false, false);
    const InkSums want = ReferenceInk(*chosen, table, 0), got = ReferenceInk(*matched, table, fit->offset);
    ASSERT_EQ(want.count, got.count);
    EXPECT_LE(std::llabs(want.TwiceCentres() - got.TwiceCentres()), want.count);
    EXPECT_LT(std::llabs(want.Heights() - got.Heights()), want.count);
    const InkSums unmatched = ReferenceInk(*asDrawn, table, 0);
    EXPECT_GT(want.Heights() - unmatched.Heights(), want.count) << "the case the match is for";
  }
}

TEST(FallbackMatch, TheDrawerDrawsWhatTheFaceLacksAtTheMatchedHeightAndOffset) {
  const std::string face = Utf8ToGbk("AR PL KaitiM GB"), fallback = Utf8ToGbk("Noto Sans CJK SC");
  const uint32_t lacked = GbkCode("丗");  // the Kai face has no glyph of its own for it
  const fontfile::GlyphTable& table = fontfile::kGlyphTables[1];
  for (const bool match : {true, false}) {
    SCOPED_TRACE(match);
    FaceStyle style{24, false, false, fallback, match};
    const std::unique_ptr<GlyphDrawer> drawer = CreateGlyphDrawer(face, style);
    ASSERT_TRUE(drawer);
    ASSERT_FALSE(FaceHasCharacter(drawer->primary().dc, lacked));
    std::vector<uint8_t> drawn(table.cellBytes);
    const PassFace* from = drawer->Draw(lacked, table, drawn.data(), 1);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->family, "Noto Sans CJK SC");
    // The same cell from the fallback face alone, at the height and whole shift the drawer used.
    EXPECT_EQ(from->height, match ? 30 : 24);
    EXPECT_EQ(FaceShift(*from, table, 1), match ? -4 : 1);
    const std::unique_ptr<PassFace> alone = CreatePassFace(fallback, from->height, false, false);
    std::vector<uint8_t> again(table.cellBytes);
    ASSERT_TRUE(DrawCharacter(*alone, lacked, table, again.data(), FaceShift(*from, table, 1)));
    EXPECT_EQ(drawn, again);
  }
}

TEST(FallbackMatch, OneMatchPerFaceAndTableForEveryDrawerThatShares) {
  FallbackNames shared(Utf8ToGbk("AR PL KaitiM GB"), {});
  const FaceStyle style{24, false, false, {}, true};
  std::atomic<int> computed{0};
  const auto slowly = [&](int height) {
    return [&computed, height] {
      ++computed;
      // Long enough that a second asker arrives while the first still computes.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return std::optional<FallbackFit>(FallbackFit{height, -2});
    };
  };
  std::optional<FallbackFit> answers[2];
  std::thread first([&] { answers[0] = shared.Match("A", fontfile::kGlyphTables[1], style, slowly(30)); });
  std::thread second([&] { answers[1] = shared.Match("A", fontfile::kGlyphTables[1], style, slowly(31)); });
  first.join();
  second.join();
  EXPECT_EQ(computed.load(), 1);
  ASSERT_TRUE(answers[0] && answers[1]);
  EXPECT_EQ(*answers[0], *answers[1]);
  // Asked again, the answer is the one kept; another face, table or style is its own question.
  EXPECT_EQ(shared.Match("A", fontfile::kGlyphTables[1], style, slowly(40)), answers[0]);
  EXPECT_EQ(computed.load(), 1);
  EXPECT_EQ(shared.Match("B", fontfile::kGlyphTables[1], style, slowly(41))->height, 41);
  EXPECT_EQ(shared.Match("A", fontfile::kGlyphTables[2], style, slowly(42))->height, 42);
  FaceStyle bold = style;
  bold.bold = true;
  EXPECT_EQ(shared.Match("A", fontfile::kGlyphTables[1], bold, slowly(43))->height, 43);
  EXPECT_EQ(computed.load(), 4);
  // No fit is an answer too, and kept as well.
  const auto none = [&] { ++computed; return std::optional<FallbackFit>(); };
  EXPECT_FALSE(shared.Match("C", fontfile::kGlyphTables[0], style, none));
  EXPECT_FALSE(shared.Match("C", fontfile::kGlyphTables[0], style, none));
  EXPECT_EQ(computed.load(), 5);
}

TEST(FallbackMatch, DrawersSharingTheMatchDrawAsADrawerOfTheirOwn) {
  const std::string face = Utf8ToGbk("AR PL KaitiM GB"), fallback = Utf8ToGbk("Noto Sans CJK SC");
  const uint32_t lacked = GbkCode("丗");
  const FaceStyle style{24, false, false, fallback, true};
  const auto names = std::make_shared<FallbackNames>(face, fallback);
  std::vector<std::unique_ptr<GlyphDrawer>> drawers;
  drawers.push_back(CreateGlyphDrawer(face, style));
  for (int i = 0; i < 2; ++i) drawers.push_back(CreateGlyphDrawer(face, style, names));
  for (const fontfile::GlyphTable& table : fontfile::kGlyphTables) {
    SCOPED_TRACE(table.kind);
    std::vector<std::vector<uint8_t>> cells(drawers.size(), std::vector<uint8_t>(table.cellBytes));
    std::vector<const PassFace*> from(drawers.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < drawers.size(); ++i) {
      threads.emplace_back([&, i] { from[i] = drawers[i]->Draw(lacked, table, cells[i].data(), 1); });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 1; i < drawers.size(); ++i) {
      ASSERT_TRUE(from[0] != nullptr && from[i] != nullptr);
      EXPECT_EQ(from[i]->height, from[0]->height);
      EXPECT_EQ(from[i]->offset, from[0]->offset);
      EXPECT_EQ(cells[i], cells[0]);
    }
  }
}

}  // namespace
