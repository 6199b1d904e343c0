/*
 * Checks the conversions between GBK, UTF-8 and single Unicode characters, and on Windows those to
 * and from UTF-16. Input that cannot be converted must be replaced in place, with the text around
 * it kept.
 */
#include "platform/TextCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodes, ConvertsBothWays) {
  const std::string gbk = "\xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xD7\xD6\xCC\xE5\xA3\xA1";  // 请先选择字体！
  EXPECT_EQ(GbkToUtf8(gbk), "请先选择字体！");
  EXPECT_EQ(Utf8ToGbk("请先选择字体！"), gbk);
  EXPECT_EQ(GbkToUtf8("abc"), "abc");
  // The literal is split because a hex escape swallows every hex digit after it, and b is one.
  EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b") << "a byte that is no GBK becomes U+FFFD";
  EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80"), "?") << "a character GBK lacks becomes ?";
  EXPECT_EQ(GbkToUtf8("a\x81"), "a\xEF\xBF\xBD") << "a lead byte cut off at the end";
  // The four bytes of the emoji become a single ?, not one for each byte.
  EXPECT_EQ(Utf8ToGbk("x\xE4\xBA\x9Ay\xF0\x9F\x98\x80z"), "x\xD1\xC7y?z") << "only the missing character is replaced";
}

TEST(TextCodes, CodeToUnicode) {
  EXPECT_EQ(GbkCodeToUnicode(0xA1A1), U'\u3000');
  EXPECT_EQ(GbkCodeToUnicode(0xD1C7), U'\u4E9A');  // 亚
  EXPECT_EQ(GbkCodeToUnicode(0x8184), U'\u4E9C');  // 亜
  EXPECT_EQ(GbkCodeToUnicode(0x41), U'A');
  EXPECT_FALSE(GbkCodeToUnicode(0xA17F).has_value()) << "0x7F is no trail byte";
  // A code wider than two bytes must be refused, not cut down to 0x2345.
  EXPECT_FALSE(GbkCodeToUnicode(0x12345).has_value());
}

}  // namespace

#ifdef _WIN32
namespace {

// UTF-16 for the system's W calls, whatever the system's ANSI code page.
TEST(TextCodes, WideForms) {
  const std::wstring wide = L"\u4E2D\u6587 \u76EE\u5F55";  // 中文 目录
  EXPECT_EQ(WideFromUtf8("中文 目录"), wide);
  EXPECT_EQ(Utf8FromWide(wide), "中文 目录");
  EXPECT_EQ(WideFromGbk("\xD6\xD0\xCE\xC4 \xC4\xBF\xC2\xBC"), wide);
  EXPECT_EQ(Utf8FromWide(L"\U0001F600"), "\xF0\x9F\x98\x80") << "a pair of surrogates is one character";
  EXPECT_EQ(WideFromUtf8(""), L"");
  EXPECT_EQ(WideFromUtf8("a\xFF" "b"), L"a\uFFFD" L"b") << "a byte that is no UTF-8";
}

}  // namespace
#endif
