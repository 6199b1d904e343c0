/*
 * Checks the form in which text of unknown origin is shown: readable characters stay, while
 * control and format characters and bytes that are not valid UTF-8 turn into escapes. A table
 * pairs each input with its exact output.
 */
#include "util/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisibleText, ControlCharactersAndBrokenBytesBecomeEscapes) {
  // The text is a std::string because one case contains a zero byte, which would end a C string
  // early.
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
      // Format characters and the two separators, at the edges of their ranges; their neighbours are kept.
      {"two\u2028lines\u2029here", "two\\u2028lines\\u2029here"},
      {"\u200b\u200f \u202a \u2060\u2064 \u2066\u206f",
       "\\u200b\\u200f \\u202a \\u2060\\u2064 \\u2066\\u206f"},
      {"\u00ad\u0600\u0605\u061c\u06dd\u070f", "\\u00ad\\u0600\\u0605\\u061c\\u06dd\\u070f"},
      {"\u0890\u0891\u08e2\u180e\ufeff\ufff9\ufffb", "\\u0890\\u0891\\u08e2\\u180e\\ufeff\\ufff9\\ufffb"},
      {"\U000110BD\U000110CD\U00013430\U0001343F", "\\U000110bd\\U000110cd\\U00013430\\U0001343f"},
      {"\U0001BCA0\U0001BCA3\U0001D173\U0001D17A", "\\U0001bca0\\U0001bca3\\U0001d173\\U0001d17a"},
      {"tag\U000E0001\U000E0020\U000E007F", "tag\\U000e0001\\U000e0020\\U000e007f"},
      {"\u00ac\u00ae \u200a\u2010 \u2027\u2030 \u205f \u2065\u2070 \ufefe\ufff8\ufffc",
       "\u00ac\u00ae \u200a\u2010 \u2027\u2030 \u205f \u2065\u2070 \ufefe\ufff8\ufffc"},
      {"\U0001D172\U0001D17B\U000E0080 \u3000", "\U0001D172\U0001D17B\U000E0080 \u3000"},
      {"back\\slash C:\\Games", "back\\slash C:\\Games"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleText(c.text), c.shown) << c.shown;
  }
}

}  // namespace
