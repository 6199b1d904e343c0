/*
 * Checks conversion between GBK and UTF-8 for whole strings, including the substitutes for what
 * cannot be converted, and for single codes, where an invalid one gives no value.
 */
#include "util/Gbk.h"

#include <gtest/gtest.h>

namespace {

TEST(Gbk, ConvertsBothWays) {
  const std::string gbk = "\xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xD7\xD6\xCC\xE5\xA3\xA1";  // 请先选择字体！
  EXPECT_EQ(GbkToUtf8(gbk), "请先选择字体！");
  EXPECT_EQ(Utf8ToGbk("请先选择字体！"), gbk);
  EXPECT_EQ(GbkToUtf8("abc"), "abc");
  EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b") << "a byte that is no GBK becomes U+FFFD";
  EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80"), "?") << "a character GBK lacks becomes ?";
}

TEST(Gbk, CodeToUnicode) {
  EXPECT_EQ(GbkCodeToUnicode(0xA1A1), U'\u3000');
  // The lead byte is the high one: 0xD1C7 stands for the bytes D1 C7.
  EXPECT_EQ(GbkCodeToUnicode(0xD1C7), U'\u4E9A');  // 亚
  EXPECT_EQ(GbkCodeToUnicode(0x8184), U'\u4E9C');  // 亜
  EXPECT_EQ(GbkCodeToUnicode(0x41), U'A');
  EXPECT_FALSE(GbkCodeToUnicode(0xA17F).has_value()) << "0x7F is no trail byte";
  EXPECT_FALSE(GbkCodeToUnicode(0x12345).has_value());
}

}  // namespace
