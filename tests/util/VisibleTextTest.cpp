#include "util/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisibleText, ControlCharactersAndBrokenBytesBecomeEscapes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei"},
      {"文泉驿微米黑 ☃ 😀", "文泉驿微米黑 ☃ 😀"},
      {"Evil\nFace: Injected Line", "Evil\\nFace: Injected Line"},
      {"a\r\tb", "a\\r\\tb"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {std::string("cut\0here", 8), "cut\\x00here"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x85 \xc2\x9b \xc2\x80", "c1 \\u0085 \\u009b \\u0080"},
      {"\xc2\xa0 kept", "\xc2\xa0 kept"},  // U+00A0 is a character, not a control
      {"gbk \xce\xc4", "gbk \\xce\\xc4"},
      {"cut \xe6\x96", "cut \\xe6\\x96"},
      {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
      {"bidi \xe2\x80\xae" "cba", "bidi \\u202ecba"},
      {"back\\slash C:\\Games", "back\\slash C:\\Games"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleText(c.text), c.shown) << c.shown;
  }
}

}  // namespace
