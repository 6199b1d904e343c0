// The command line's one table of messages: both wordings of each, and the Chinese help and usage errors
// they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "platform/TextCodes.h"

namespace {

// Speaks Chinese while it lives.
class InChinese {
 public:
  InChinese() { SetCliWording(Wording::kChinese); }
  ~InChinese() { SetCliWording(Wording::kEnglish); }
  InChinese(const InChinese&) = delete;
  InChinese& operator=(const InChinese&) = delete;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool HasNonAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

// A wording left out, a Chinese text that is a copy of the English one, bytes that are no UTF-8 or hold
// characters a Chinese console cannot show (GBK is what such a console writes), or a
// placeholder one wording fills and the other does not (a name missing from the Chinese sentence, a typo
// in it) would all reach the player as a broken line.
TEST(CliMessages, EveryMessageHasBothWordingsWithTheSamePlaceholders) {
  for (int i = 0; i < static_cast<int>(Message::kCount); ++i) {
    const MessageWordings& words = WordingsOf(static_cast<Message>(i));
    ASSERT_NE(words.english, nullptr) << i;
    ASSERT_NE(words.chinese, nullptr) << i;
    const std::string english = words.english;
    const std::string chinese = words.chinese;
    EXPECT_FALSE(english.empty()) << i;
    EXPECT_TRUE(HasNonAscii(chinese)) << i << ": " << chinese;
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(chinese)), chinese) << i << ": not all GBK: " << chinese;
    EXPECT_EQ(MessagePlaceholders(english), MessagePlaceholders(chinese))
        << i << ": " << english << " / " << chinese;
  }
}

TEST(CliMessages, TextFillsTheWordingOfTheLanguageSet) {
  EXPECT_EQ(Text(Message::kNeedsValue, {{"option", "--dir"}}), "--dir needs a value");
  InChinese chinese;
  EXPECT_EQ(Text(Message::kNeedsValue, {{"option", "--dir"}}), "--dir 需要一个值");
  EXPECT_EQ(TextIn(Wording::kEnglish, Message::kTime, {{"seconds", "0.9"}}), "Time: 0.9 s");
  EXPECT_EQ(Text(Message::kTime, {{"seconds", "0.9"}}), "用时：0.9 秒");
}

// The Chinese help lists the options the English one does, in the same column, each explained in Chinese.
TEST(CliMessages, ChineseHelpBeginsWithUsageAndExplainsEveryOption) {
  const std::vector<std::string> english = Lines(UsageText());
  InChinese chinese;
  const std::string help = UsageText();
  EXPECT_EQ(help.rfind("用法：velmora-fontbuild --face NAME [选项]\n", 0), 0u) << help;
  const std::vector<std::string> lines = Lines(help);
  size_t options = 0;
  for (const std::string& line : english) {
    if (line.rfind("  --", 0) != 0) continue;
    ++options;
    const std::string name = line.substr(0, line.find(' ', 4));
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.rfind(name + " ", 0) == 0; });
    ASSERT_NE(found, lines.end()) << name;
    const size_t column = line.find_first_not_of(' ', name.size());
    EXPECT_EQ(found->substr(0, column), line.substr(0, column)) << "the explanation starts in another column";
    EXPECT_TRUE(HasNonAscii(found->substr(column))) << *found;
  }
  EXPECT_EQ(options, 28u);
  EXPECT_NE(help.find("\n退出码：0 制作成功，1 制作失败，2 用法有误，128+N 被信号 N 中止。\n"),
            std::string::npos);
}

TEST(CliMessages, UsageErrorsInChinese) {
  InChinese chinese;
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--face"}, "--face 需要一个值"},
      {{"--face", ""}, "--face 需要一个值，不能为空"},
      {{"--face", "A", "--face", "B"}, "--face 给了两次"},
      {{"--face", "A", "--font-file", "a.ttf"}, "--face 和 --font-file 不能一起用"},
      {{"--restore", "game", "--dir", "out"}, "--restore 除了 --force 和 --quiet 不能和其他选项一起用"},
      {{"--status", "game", "--bold"}, "--status 不能和其他选项一起用"},
      {{"--face", "A", "--sample", "abc"}, "--sample 需要和 --preview PNG 或 --gallery PNG 一起用"},
      {{"--face", "A", "--face-index", "1"}, "--face-index 需要和 --font-file FILE 一起用"},
      {{"--font-file", "a.ttf", "--face-index", "-1"}, "--face-index 要的是从 0 起的字体编号，不是“-1”"},
      {{"--face", "A", "--shift", "20=99"}, "--shift 20=99 超出了 -20..20"},
      {{"--face", "A", "--size", "20=22,20=23"}, "--size 两次给出 20 像素的字形表"},
      {{"--dir", "out"}, "必须给出 --face NAME（或 --font-file FILE）"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.arguments).error, c.error);
}
