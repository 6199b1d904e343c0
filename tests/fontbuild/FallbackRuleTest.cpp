// The default fallback rule on records alone: no font is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fontbuild/FallbackRule.h"

namespace {

constexpr uint32_t kCodePage1252 = 1u << 0, kCodePage932 = 1u << 17, kCodePage936 = 1u << 18,
                   kCodePage950 = 1u << 20;

// A record holding `held` of the characters 1..n (stand-ins for GBK codes).
FaceRecord Face(std::string family, std::vector<std::string> names, uint32_t codePages, std::vector<uint32_t> held,
                uint8_t serifStyle = 0) {
  return FaceRecord{std::move(family), std::move(names), codePages, 2, serifStyle, std::move(held)};
}

std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
  std::vector<uint32_t> codes;
  for (uint32_t code = first; code <= last; ++code) codes.push_back(code);
  return codes;
}

TEST(FallbackRule, KindComesFromNamesInAnyLanguageThenPanose) {
  struct Case {
    std::vector<std::string> names;
    uint8_t serifStyle;
    FaceKind kind;
  };
  const Case cases[] = {
      {{"AR PL KaitiM GB", "文鼎ＰＬ简中楷"}, 1, FaceKind::kKai},
      {{"文鼎ＰＬ简中楷"}, 0, FaceKind::kKai},  // the Chinese name alone
      {{"AR PL SungtiL GB"}, 1, FaceKind::kSong},
      {{"AR PL UMing CN"}, 11, FaceKind::kSong},  // the name wins over a sans-serif PANOSE class
      {{"IPAMincho"}, 0, FaceKind::kSong},
      {{"Noto Serif CJK SC"}, 2, FaceKind::kSerif},
      {{"Some Sans Serif"}, 2, FaceKind::kHei},
      {{"Some Face", "某某明體"}, 0, FaceKind::kSong},
      {{"某某仿宋"}, 0, FaceKind::kFangSong},  // not Song, whose character it holds
      {{"FangSong"}, 0, FaceKind::kFangSong},
      {{"WenQuanYi Zen Hei", "文泉驿正黑"}, 0, FaceKind::kHei},
      {{"IPAGothic"}, 11, FaceKind::kHei},
      {{"Droid Sans Fallback"}, 11, FaceKind::kHei},
      {{"Plain Face"}, 3, FaceKind::kSerif},  // PANOSE: a serif class
      {{"Plain Face"}, 12, FaceKind::kHei},   // PANOSE: a sans-serif class
      {{"Plain Face"}, 1, FaceKind::kUnknown},  // "no fit": the class tells nothing
      {{"Plain Face"}, 0, FaceKind::kUnknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfFace(Face("Listed", c.names, 0, {}, c.serifStyle)), c.kind) << c.names.front();
  }
  // PANOSE's serif style means something else outside Latin text faces.
  FaceRecord script = Face("Plain Face", {}, 0, {}, 3);
  script.panoseFamilyType = 3;
  EXPECT_EQ(KindOfFace(script), FaceKind::kUnknown);
}

// The installed faces of a Debian machine with every Chinese font package, in small: each holds some of
// the ten characters the chosen face lacks.
std::vector<FaceRecord> Installed() {
  return {
      Face("AR PL KaitiM GB", {"AR PL KaitiM GB", "文鼎ＰＬ简中楷"}, kCodePage936, Range(11, 20), 1),
      Face("AR PL SungtiL GB", {"AR PL SungtiL GB", "文鼎ＰＬ简报宋"}, kCodePage936, Range(11, 20), 1),
      Face("AR PL UMing TW", {"AR PL UMing TW"}, kCodePage1252 | kCodePage936 | kCodePage950, Range(1, 9), 11),
      Face("AR PL UMing CN", {"AR PL UMing CN"}, kCodePage1252 | kCodePage936 | kCodePage950, Range(1, 9), 11),
      Face("Noto Serif CJK TC", {"Noto Serif CJK TC"}, kCodePage932 | kCodePage950, Range(1, 10), 2),
      Face("Noto Serif CJK SC", {"Noto Serif CJK SC"}, kCodePage932 | kCodePage936, Range(1, 8), 2),
      Face("IPAMincho", {"IPAMincho", "IPA明朝"}, kCodePage1252 | kCodePage932, Range(1, 10), 2),
      Face("WenQuanYi Zen Hei", {"文泉驿正黑", "WenQuanYi Zen Hei"}, kCodePage936 | kCodePage950, Range(1, 10)),
      Face("Droid Sans Fallback", {"Droid Sans Fallback"}, kCodePage936 | kCodePage950, Range(1, 6), 11),
      Face("Noto Sans CJK TC", {"Noto Sans CJK TC"}, kCodePage932 | kCodePage950, Range(1, 10), 11),
  };
}

TEST(FallbackRule, SameKindFirstThenCodePage936Then950ThenMostHeldThenName) {
  const std::vector<FaceRecord> installed = Installed();
  const std::vector<uint32_t> lacking = Range(1, 10);
  // A Song face (AR PL SungtiL GB): the Song faces first (936 before neither, whatever they hold), then
  // the rest, Serif faces among them.
  EXPECT_EQ(DefaultFallbackFaces(installed[1], installed, lacking),
            (std::vector<std::string>{"AR PL UMing CN", "AR PL UMing TW", "IPAMincho", "WenQuanYi Zen Hei",
                                      "Noto Serif CJK SC", "Droid Sans Fallback", "AR PL KaitiM GB", "Noto Sans CJK TC",
                                      "Noto Serif CJK TC"}));
  // A Serif face: 936 before 950 however many each holds.
  const FaceRecord serif = Face("Another Serif", {}, kCodePage936, Range(11, 20), 2);
  const std::vector<std::string> forSerif = DefaultFallbackFaces(serif, installed, lacking);
  EXPECT_EQ(std::vector<std::string>(forSerif.begin(), forSerif.begin() + 2),
            (std::vector<std::string>{"Noto Serif CJK SC", "Noto Serif CJK TC"}));
  // The only Kai face: every other face is of another kind, ordered as one group.
  EXPECT_EQ(DefaultFallbackFaces(installed[0], installed, lacking),
            (std::vector<std::string>{"WenQuanYi Zen Hei", "AR PL UMing CN", "AR PL UMing TW", "Noto Serif CJK SC",
                                      "Droid Sans Fallback", "AR PL SungtiL GB", "Noto Sans CJK TC",
                                      "Noto Serif CJK TC", "IPAMincho"}));
  // A Hei face: Hei faces first.
  const FaceRecord hei = Face("Some Hei", {"某黑"}, kCodePage936, Range(11, 20));
  const std::vector<std::string> forHei = DefaultFallbackFaces(hei, installed, lacking);
  EXPECT_EQ(std::vector<std::string>(forHei.begin(), forHei.begin() + 3),
            (std::vector<std::string>{"WenQuanYi Zen Hei", "Droid Sans Fallback", "Noto Sans CJK TC"}));
}

TEST(FallbackRule, ChosenFaceNeverAndEachFamilyOnceAndUnknownKindAsOneGroup) {
  std::vector<FaceRecord> installed = Installed();
  // The chosen face found by another of its names; a family listed twice (its Chinese name) counts once.
  const FaceRecord chosen = Face("文泉驿正黑", {"WenQuanYi Zen Hei"}, kCodePage936, Range(1, 20));
  installed.push_back(Face("AR PL UMing CN", {}, kCodePage936, Range(1, 10)));
  const std::vector<std::string> order = DefaultFallbackFaces(chosen, installed, {});
  EXPECT_EQ(std::count(order.begin(), order.end(), "WenQuanYi Zen Hei"), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), "AR PL UMing CN"), 1);
  EXPECT_EQ(order.size(), installed.size() - 2);

  // A face of no known kind: no kind comes first; by code page, count and name alone.
  const FaceRecord plain = Face("Plain", {"Plain"}, kCodePage936, {}, 1);
  const std::vector<std::string> forPlain = DefaultFallbackFaces(plain, Installed(), Range(1, 10));
  EXPECT_EQ(std::vector<std::string>(forPlain.begin(), forPlain.begin() + 3),
            (std::vector<std::string>{"WenQuanYi Zen Hei", "AR PL UMing CN", "AR PL UMing TW"}));
  EXPECT_TRUE(DefaultFallbackFaces(plain, {}, Range(1, 10)).empty());
}

TEST(FallbackRule, TiesGoByFamilyNameInByteOrder) {
  // Equal in all else: upper case before lower case before Chinese (UTF-8 bytes, unsigned).
  const std::vector<FaceRecord> installed = {Face("黑体", {}, kCodePage936, {1}), Face("hei b", {}, kCodePage936, {1}),
                                             Face("Hei C", {}, kCodePage936, {1}), Face("Hei A", {}, kCodePage936, {1})};
  const FaceRecord chosen = Face("Chosen Hei", {}, kCodePage936, {});
  EXPECT_EQ(DefaultFallbackFaces(chosen, installed, {1}),
            (std::vector<std::string>{"Hei A", "Hei C", "hei b", "黑体"}));
}

}  // namespace
