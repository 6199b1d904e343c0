/*
 * Checks the sentences made from a BuildFailure in English and Chinese. One test runs through the
 * kinds to find any without words of its own and ties the two shorter functions to
 * DescribeFailureIn; the other compares complete sentences, to show which fields reach the text
 * and how.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontbuild/BuildFailure.h"
#include "platform/TextCodes.h"

namespace {

TEST(BuildFailure, EveryKindHasBothWordings) {
  // kFailureKindCount lies one past the last kind tested, so these are the texts given for a kind
  // without wording. A kind that yields the same text has none.
  const std::string unworded[] = {
      DescribeFailureIn({.kind = FailureKind(kFailureKindCount)}, Wording::kEnglish),
      DescribeFailureIn({.kind = FailureKind(kFailureKindCount)}, Wording::kChinese)};
  // Relies on the kinds being numbered from 0 without gaps.
  for (int kind = 0; kind < kFailureKindCount; ++kind) {
    SCOPED_TRACE(kind);
    const BuildFailure failure{.kind = FailureKind(kind), .subject = "x"};
    const std::string english = DescribeFailureIn(failure, Wording::kEnglish);
    const std::string chinese = DescribeFailureIn(failure, Wording::kChinese);
    EXPECT_NE(english, unworded[0]);
    EXPECT_NE(chinese, unworded[1]);
    EXPECT_EQ(DescribeFailure(failure), english);
    EXPECT_EQ(GbkToUtf8(DescribeFailureGbk(failure)), chinese) << "the window's words, in GBK";
  }
}

TEST(BuildFailure, TheNamedFieldsAreWorded) {
  struct Case {
    BuildFailure failure;
    const char* english;
    const char* chinese;
  };
  // faceIndex counts from 0 but the sentence counts from 1, so index 2 reads as face 3. The file
  // size of 5000000000 doesn't fit in 32 bits and must still be printed whole. The two languages
  // need not carry the same details: the Chinese sentence for a wrong size leaves out both
  // numbers.
  const std::vector<Case> cases = {
      {{.kind = FailureKind::kFaceNotInstalled,
        .subject = "Kai",
        .closestNames = {"AR PL KaitiM GB", "Noto"}},
       "the face Kai is not installed; the closest installed Chinese faces are \"AR PL KaitiM GB\", \"Noto\"",
       "字体 Kai 没有安装。最接近的已安装中文字体：“AR PL KaitiM GB”、“Noto”"},
      {{.kind = FailureKind::kFaceNotInstalled, .subject = "Zen", .isFallback = true},
       "the fallback face Zen is not installed",
       "补字字体 Zen 没有安装"},
      {{.kind = FailureKind::kBadTableSetting, .table = 1, .setting = "shift", .settingValue = -21},
       "the shift -21 is not allowed for table 1 (20 px)",
       "第 1 个字形表不能用位移 -21"},
      {{.kind = FailureKind::kNoSuchFace, .subject = "a.ttc", .faceIndex = 2, .faceCount = 1},
       "a.ttc has no face 3 (it holds only 1 face)",
       "a.ttc 中没有第 3 个字体（只有 1 个）"},
      {{.kind = FailureKind::kMapUnloadable, .subject = "DATA2", .isVariantMap = true},
       "the variant map could not be loaded from DATA2",
       "无法载入异体字表 DATA2"},
      {{.kind = FailureKind::kNoCarriedData, .resource = 131},
       "the program carries no data resource 131; it is damaged",
       "程序缺少内置数据 131，程序文件可能已损坏"},
      {{.kind = FailureKind::kWrongFontFileSize, .subject = "F", .fileSize = 5000000000},
       "F is not the game's font file (5000000000 bytes, not 20113468)",
       "F 不是游戏的字体文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(DescribeFailureIn(c.failure, Wording::kEnglish), c.english);
    EXPECT_EQ(DescribeFailureIn(c.failure, Wording::kChinese), c.chinese);
  }
}

}  // namespace
