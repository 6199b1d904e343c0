/*
 * Checks how a face's display name and language are chosen from the names it carries.
 * PreferredFamilyName goes by the language ID of each name, ChineseNameWithFamily has only bare
 * strings and judges them by their characters, and LanguageOfFace combines names, family and code
 * page bits. All of them are called on literal values, so no font needs to be installed.
 */
#include "fontbuild/FaceNaming.h"

#include <gtest/gtest.h>

namespace {

// The IDs are Windows language IDs. Lists are given out of order of preference, so picking the
// first entry would fail: China's name wins from last place and English beats a Japanese name
// before it. A language outside the four is used only when nothing better exists, and no names
// give an empty result.
TEST(FaceNamingTest, TheSimplifiedChineseNameComesFirstThenTaiwanHongKongAndEnglish) {
  const LocalizedName english{0x0409, "WenQuanYi Micro Hei"};
  const LocalizedName taiwan{0x0404, "文泉驛微米黑"};
  const LocalizedName hongKong{0x0C04, "文泉驛微米黑 HK"};
  const LocalizedName china{0x0804, "文泉驿微米黑"};
  const LocalizedName japanese{0x0411, "日本語名"};
  EXPECT_EQ(PreferredFamilyName({english, taiwan, china}), "文泉驿微米黑");
  EXPECT_EQ(PreferredFamilyName({english, hongKong, taiwan}), "文泉驛微米黑");
  EXPECT_EQ(PreferredFamilyName({english, hongKong}), "文泉驛微米黑 HK");
  EXPECT_EQ(PreferredFamilyName({japanese, english}), "WenQuanYi Micro Hei");
  EXPECT_EQ(PreferredFamilyName({japanese}), "日本語名");
  EXPECT_EQ(PreferredFamilyName({}), "");
}

// Names without languages (a platform's list): the Simplified one is told by its characters, and a name
// is never shown twice.
TEST(FaceNamingTest, AFaceIsShownByItsSimplifiedNameOnce) {
  const std::vector<std::string> names = {"WenQuanYi Micro Hei", "文泉驛微米黑", "文泉驿微米黑"};
  // The family is added in full-width brackets only when it differs from the chosen name and is
  // not itself a Chinese form of it.
  EXPECT_EQ(ChineseNameWithFamily("WenQuanYi Micro Hei", names), "文泉驿微米黑（WenQuanYi Micro Hei）");
  EXPECT_EQ(ChineseNameWithFamily("文泉驿微米黑", names), "文泉驿微米黑");
  EXPECT_EQ(ChineseNameWithFamily("文泉驛微米黑", names), "文泉驿微米黑") << "the Traditional family gives way";
  EXPECT_EQ(ChineseNameWithFamily("AR PL UMing CN", {"AR PL UMing CN"}), "AR PL UMing CN");
  EXPECT_EQ(ChineseNameWithFamily("AR PL UMing TW", {"AR PL UMing TW", "文鼎ＰＬ細上海宋"}),
            "文鼎ＰＬ細上海宋（AR PL UMing TW）") << "a Traditional name where there is no other";
  EXPECT_TRUE(IsSimplifiedChineseName("文泉驿微米黑"));
  EXPECT_FALSE(IsSimplifiedChineseName("文泉驛微米黑"));
  EXPECT_FALSE(IsSimplifiedChineseName("WenQuanYi"));
  // A Japanese or Korean name is no Chinese one, though GBK holds kana.
  EXPECT_FALSE(IsSimplifiedChineseName("IPAゴシック"));
  // A kana or hangul name is passed over, leaving the family alone without brackets.
  EXPECT_EQ(ChineseNameWithFamily("IPAGothic", {"IPAGothic", "IPAゴシック"}), "IPAGothic");
  EXPECT_EQ(ChineseNameWithFamily("Baekmuk Gulim", {"Baekmuk Gulim", "백묵 굴림"}), "Baekmuk Gulim");
}

TEST(FaceNamingTest, AFacesLanguageFromItsMarkItsNamesOrItsOneCodePage) {
  // Bits of the OS/2 table's ulCodePageRange1, for code pages 932, 936, 949 and 950.
  constexpr uint32_t kJapanese = 1u << 17, kSimplified = 1u << 18, kKorean = 1u << 19, kTraditional = 1u << 20;
  // A mark such as "CJK SC" in the family decides even when all four bits are set. Without a mark,
  // the language IDs of the names decide, and after them the code pages, but only if exactly one
  // bit is set: Simplified with Traditional stays unknown.
  const struct {
    std::vector<LocalizedName> names;
    const char* family;
    uint32_t codePages;
    FaceLanguage language;
  } cases[] = {
      {{}, "Noto Sans CJK SC", kJapanese | kSimplified | kKorean | kTraditional, FaceLanguage::kSimplifiedChinese},
      {{}, "Noto Sans CJK HK", 0, FaceLanguage::kTraditionalChinese},
      {{}, "Noto Serif CJK JP", 0, FaceLanguage::kJapanese},
      {{}, "Noto Sans Mono CJK KR", 0, FaceLanguage::kKorean},
      {{{0x0409, "Source Han Sans"}, {0x0804, "思源黑体"}}, "Source Han Sans", 0, FaceLanguage::kSimplifiedChinese},
      {{{0x0404, "文鼎ＰＬ新中明"}}, "AR PL UMing TW", 0, FaceLanguage::kTraditionalChinese},
      {{{0x0411, "IPAゴシック"}}, "IPAGothic", 0, FaceLanguage::kJapanese},
      {{}, "Some Face", kSimplified, FaceLanguage::kSimplifiedChinese},
      {{}, "Some Face", kKorean, FaceLanguage::kKorean},
      {{}, "Some Face", kSimplified | kTraditional, FaceLanguage::kUnknown},
      {{}, "Some Face", 0, FaceLanguage::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfFace(c.names, c.family, c.codePages), c.language) << c.family;
  }
  // The words are C strings, so they are compared by content and not by pointer.
  EXPECT_STREQ(FaceLanguageWords(FaceLanguage::kSimplifiedChinese), "简体中文");
  EXPECT_STREQ(FaceLanguageWords(FaceLanguage::kTraditionalChinese), "繁体中文");
  EXPECT_STREQ(FaceLanguageWords(FaceLanguage::kJapanese), "日文");
  EXPECT_STREQ(FaceLanguageWords(FaceLanguage::kKorean), "韩文");
  EXPECT_STREQ(FaceLanguageWords(FaceLanguage::kUnknown), "");
}

}  // namespace
