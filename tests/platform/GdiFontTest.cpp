#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/GdiFixtures.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A spread of GB2312 characters: punctuation, full-width Latin, kana, both levels of hanzi.
std::vector<UINT> SampleCodes() {
  std::vector<UINT> codes = {0xA1A2, 0xA1B0, 0xA3C1, 0xA3E7, 0xA4A2, 0xA1F1, 'g', 'A', '|'};
  for (UINT lead = 0xB0; lead <= 0xF7; lead += 3) {
    for (UINT trail = 0xA1; trail <= 0xF9; trail += 23) codes.push_back(lead << 8 | trail);
  }
  return codes;
}

TEST(GdiFont, ChineseFacesKeepTheSizeRulesAtEveryHeight) {
  for (const std::string& face : kChineseFaces) {
    for (const int height : {20, 24, 64}) {
      SCOPED_TRACE(face + " at " + std::to_string(height));
      SelectedFont font(face, height);
      ASSERT_NE(font.font(), nullptr);
      EXPECT_EQ(font.Family(), face);
      const TEXTMETRICA metrics = font.Metrics();
      EXPECT_LE(std::abs(metrics.tmAscent + metrics.tmDescent - height), 1);
      EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);

      uint8_t darkest = 0;
      for (const UINT code : SampleCodes()) {
        SCOPED_TRACE(code);
        const SelectedFont::Glyph glyph = font.Fetch(code);
        ASSERT_NE(glyph.size, GDI_ERROR);
        const GLYPHMETRICS& m = glyph.metrics;
        const uint32_t pitch = (m.gmBlackBoxX + 3) & ~3u;
        EXPECT_EQ(glyph.size, pitch * m.gmBlackBoxY);
        EXPECT_EQ(glyph.fetched, glyph.size);
        // The box lies within the rows of the cell: ascent above the baseline, descent below.
        EXPECT_LE(m.gmptGlyphOrigin.y, metrics.tmAscent);
        EXPECT_GE(m.gmptGlyphOrigin.y - static_cast<LONG>(m.gmBlackBoxY), -metrics.tmDescent);
        for (const uint8_t value : glyph.bits) {
          ASSERT_LE(value, 16);
          darkest = std::max(darkest, value);
        }
      }
      EXPECT_EQ(darkest, 16);

      const SelectedFont::Glyph space = font.Fetch(0xA1A1);
      EXPECT_EQ(space.size, 0u);
      EXPECT_EQ(space.fetched, 0u);
    }
  }
}

TEST(GdiFont, FaceIndexInsideACollectionIsHonoured) {
  // Face 0 and face 1 of the same .ttc differ in their Latin advances: proportional and monospaced.
  SelectedFont proportional("WenQuanYi Micro Hei", 24);
  SelectedFont monospaced("WenQuanYi Micro Hei Mono", 24);
  EXPECT_NE(proportional.Fetch('i').metrics.gmCellIncX, proportional.Fetch('W').metrics.gmCellIncX);
  EXPECT_EQ(monospaced.Fetch('i').metrics.gmCellIncX, monospaced.Fetch('W').metrics.gmCellIncX);
}

TEST(GdiFont, LocalisedFamilyNamesFindTheirFace) {
  for (const char* name : {"文泉驿微米黑", "文泉驛微米黑", "wenquanyi  micro HEI"}) {
    SCOPED_TRACE(name);
    SelectedFont font(name, 20);
    EXPECT_EQ(font.Family(), "WenQuanYi Micro Hei");
  }
}

// Faces are judged by the characters their own glyphs hold, never by the languages fontconfig tags them
// with: Droid Sans Fallback is tagged for Japanese and Traditional Chinese only.
TEST(GdiFont, FacesAreListedByTheCharactersTheyHold) {
  const std::vector<uint32_t> hanzi = {GbkCode("这"), GbkCode("国")};
  const std::vector<std::string> chinese = ListFacesHolding(hanzi);
  for (const std::string& face : kChineseFaces) EXPECT_TRUE(Contains(chinese, face)) << face;
  EXPECT_TRUE(Contains(chinese, "Droid Sans Fallback"));
  EXPECT_TRUE(Contains(chinese, "IPAGothic")) << "its kanji include 国";
  EXPECT_FALSE(Contains(chinese, "DejaVu Sans"));
  EXPECT_TRUE(std::is_sorted(chinese.begin(), chinese.end()));
  const std::vector<std::string> simplifiedOnly = ListFacesHolding({GbkCode("这")});
  EXPECT_FALSE(Contains(simplifiedOnly, "IPAGothic")) << "no simplified form in a Japanese face";
  EXPECT_TRUE(Contains(simplifiedOnly, "Droid Sans Fallback"));
  EXPECT_TRUE(ListFacesHolding({}).empty());

  // The same judgement, asked of a selected face in one go: the characters its own glyphs hold.
  SelectedFont japanese("IPAGothic", 24);
  ASSERT_EQ(japanese.Family(), "IPAGothic");
  EXPECT_EQ(CharactersOfFace(japanese.dc(), hanzi), std::vector<uint32_t>{GbkCode("国")});
  EXPECT_TRUE(CharactersOfFace(nullptr, hanzi).empty());
}

TEST(GdiFont, MissingOrLatinOnlyFacesStillDrawChinese) {
  const std::vector<std::string> chinese = ListFacesHolding({GbkCode("中")});

  const UINT zhong = GbkCode("中");
  // With the Chinese character set, the font itself becomes a Chinese face.
  for (const char* face : {"No Such Face 12345", "DejaVu Sans", ""}) {
    SCOPED_TRACE(face);
    SelectedFont font(face, 24);
    ASSERT_NE(font.font(), nullptr);
    EXPECT_TRUE(Contains(chinese, font.Family())) << font.Family();
    EXPECT_TRUE(FaceHasCharacter(font.dc(), zhong));
    const SelectedFont::Glyph glyph = font.Fetch(zhong);
    ASSERT_NE(glyph.size, GDI_ERROR);
    EXPECT_GT(glyph.size, 0u);
  }
}

TEST(GdiFont, ACharacterTheFaceLacksIsItsMissingGlyphNotAnotherFaces) {
  // Without the Chinese character set the Latin face serves, and draws only itself: every character
  // it lacks comes out as one and the same glyph, its missing-glyph box, as the platform's GDI draws it.
  SelectedFont latin("DejaVu Sans", 24, DEFAULT_CHARSET);
  EXPECT_EQ(latin.Family(), "DejaVu Sans");
  const SelectedFont::Glyph letter = latin.Fetch('A');
  EXPECT_GT(letter.size, 0u);
  const SelectedFont::Glyph zhong = latin.Fetch(GbkCode("中"));
  const SelectedFont::Glyph guo = latin.Fetch(GbkCode("国"));
  EXPECT_FALSE(FaceHasCharacter(latin.dc(), GbkCode("中")));
  ASSERT_NE(zhong.size, GDI_ERROR);
  EXPECT_GT(zhong.size, 0u) << "a box, not nothing";
  EXPECT_EQ(zhong.fetched, zhong.size);
  EXPECT_EQ(zhong.bits, guo.bits);
  EXPECT_EQ(zhong.metrics.gmBlackBoxX, guo.metrics.gmBlackBoxX);
  EXPECT_NE(zhong.bits, letter.bits);
  // A Chinese face draws the character itself: not the box.
  SelectedFont chinese("WenQuanYi Micro Hei", 24);
  EXPECT_NE(chinese.Fetch(GbkCode("中")).bits, zhong.bits);
}

TEST(GdiFont, AGlyphAskedAgainAfterAnotherIsTheSame) {
  SelectedFont font("WenQuanYi Micro Hei", 20);
  const SelectedFont::Glyph first = font.Fetch(0xD6D0);
  // Another character in between, then the first again: the answers agree.
  font.Fetch(0xB9FA);
  const SelectedFont::Glyph again = font.Fetch(0xD6D0);
  EXPECT_EQ(again.bits, first.bits);
  EXPECT_EQ(again.metrics.gmptGlyphOrigin.x, first.metrics.gmptGlyphOrigin.x);
}

TEST(GdiFont, CodesTheCodePageDoesNotDecodeFail) {
  SelectedFont font("WenQuanYi Micro Hei", 20);
  // Undefined GBK positions (one asked twice), a lone lead byte, and a number beyond any code.
  for (const UINT code : {0xA2ABu, 0xAAA1u, 0xA2ABu, 0x80u, 0x12345u}) {
    GLYPHMETRICS metrics{};
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), code, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity),
              GDI_ERROR);
    EXPECT_FALSE(FaceHasCharacter(font.dc(), code));
  }
}

TEST(GdiFont, BadArgumentsFailWithoutHarm) {
  SelectedFont font("WenQuanYi Micro Hei", 20);
  GLYPHMETRICS metrics{};
  uint8_t buffer[4096];
  const MAT2 scaled = {{0, 2}, {0, 0}, {0, 0}, {0, 2}};
  EXPECT_EQ(GetGlyphOutlineA(font.dc(), 0xD6D0, GGO_BITMAP, &metrics, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(font.dc(), 0xD6D0, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &scaled), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(font.dc(), 0xD6D0, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(font.dc(), 0xD6D0, GGO_GRAY4_BITMAP, nullptr, 0, nullptr, &kIdentity),
            GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(nullptr, 0xD6D0, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity), GDI_ERROR);
  // A buffer smaller than the bitmap is refused, not overrun.
  const DWORD size = GetGlyphOutlineA(font.dc(), 0xD6D0, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity);
  ASSERT_GT(size, 8u);
  ASSERT_LT(size, sizeof buffer);
  std::fill(std::begin(buffer), std::end(buffer), 0xAB);
  EXPECT_EQ(GetGlyphOutlineA(font.dc(), 0xD6D0, GGO_GRAY4_BITMAP, &metrics, size - 1, buffer, &kIdentity),
            GDI_ERROR);
  EXPECT_TRUE(std::all_of(std::begin(buffer), std::end(buffer), [](uint8_t b) { return b == 0xAB; }));

  // A context without a font, and handles of the wrong kind or already deleted.
  HDC bare = CreateCompatibleDC(nullptr);
  TEXTMETRICA text{};
  EXPECT_FALSE(GetTextMetricsA(bare, &text));
  EXPECT_EQ(GetGlyphOutlineA(bare, 0xD6D0, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(SelectObject(bare, bare), nullptr);
  EXPECT_EQ(SelectObject(bare, font.font()), nullptr);  // nothing was selected before
  EXPECT_EQ(SelectObject(bare, font.font()), font.font());
  EXPECT_FALSE(DeleteObject(bare));
  EXPECT_TRUE(DeleteDC(bare));
  EXPECT_FALSE(DeleteDC(bare));
  EXPECT_FALSE(GetTextMetricsA(bare, &text));

  HFONT extra = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "AR PL KaitiM GB");
  ASSERT_NE(extra, nullptr);
  EXPECT_TRUE(DeleteObject(extra));
  EXPECT_FALSE(DeleteObject(extra));
  EXPECT_EQ(MatchedFamily(extra), "");
  EXPECT_EQ(MatchedFamily(nullptr), "");
  // A font deleted while selected leaves its context harmlessly empty.
  HDC context = CreateCompatibleDC(nullptr);
  HFONT doomed = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "AR PL KaitiM GB");
  SelectObject(context, doomed);
  EXPECT_TRUE(DeleteObject(doomed));
  EXPECT_EQ(GetGlyphOutlineA(context, 0xD6D0, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_TRUE(DeleteDC(context));
}

}  // namespace
