#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontbuild/MessageFill.h"

TEST(FillMessage, ReplacesEachNamedPlaceholderOnce) {
  struct Case {
    std::string pattern;
    std::string expected;
  };
  const Case cases[] = {
      {"{face} lacks {count}", "宋体 lacks 12"},
      {"{count}{count}", "1212"},                               // each place it appears
      {"字体“{face}”缺少 {count} 个", "字体“宋体”缺少 12 个"},  // around multibyte text
      {"{other} stays", "{other} stays"},                       // no argument by that name
      {"{} { face } {face count} {1} a{ b} }", "{} { face } {face count} {1} a{ b} }"},  // not placeholders
      {"{{face}}", "{宋体}"},
      {"ends with {", "ends with {"},
      {"{face", "{face"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillMessage(c.pattern, {{"face", "宋体"}, {"count", "12"}}), c.expected) << c.pattern;
  }
}

TEST(FillMessage, NeverFillsWhatAValueBrings) {
  // A font's name or a path may hold "{count}": it is shown as it is, not taken for a placeholder.
  EXPECT_EQ(FillMessage("{face} lacks {count}", {{"face", "{count} Sans"}, {"count", "3"}}),
            "{count} Sans lacks 3");
  EXPECT_EQ(FillMessage("{path}", {{"path", "{path}"}}), "{path}");
}

TEST(MessagePlaceholders, NamesEachPlaceholderOnceSorted) {
  EXPECT_EQ(MessagePlaceholders("{b} and {a}, {b} again; {} {1} {x y}"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(MessagePlaceholders("no placeholder"), std::vector<std::string>{});
}
