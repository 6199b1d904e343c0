#include "util/TrimSpaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TrimCase {
  std::string input;
  int mode;
  bool returnsNull;
  std::string result;  // the text at the returned pointer
  uint32_t length;     // what outLength receives, when written
  std::string buffer;  // the buffer from its start afterwards
};

TEST(TrimSpaces, Table) {
  const std::vector<TrimCase> cases = {
      {"  ab c  ", 0, false, "ab c", 4, "  ab c"},
      {"  ab c  ", 1, false, "ab c", 4, "ab c"},
      {"abc", 0, false, "abc", 3, "abc"},
      {"", 0, false, "", 0, ""},
      {"    ", 0, false, "", 0, ""},
      {"    ", 1, false, "", 0, ""},
      {"    ", 2, false, "", 0, ""},       // all blanks: the text, whatever the mode
      {"a ", 2, true, "", 7777, "a"},      // other mode: null, trailing blank cut anyway
      {"\tx\r\n ", 0, false, "\tx\r\n", 4, "\tx\r\n"},  // only 0x20 counts
  };
  for (const TrimCase& c : cases) {
    std::string buffer = c.input;
    buffer.push_back('\0');
    uint32_t length = 7777;
    char* result = TrimSpaces(buffer.data(), c.mode, &length);
    SCOPED_TRACE("'" + c.input + "' mode " + std::to_string(c.mode));
    if (c.returnsNull) {
      EXPECT_EQ(result, nullptr);
    } else {
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(std::string(result), c.result);
    }
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(std::string(buffer.c_str()), c.buffer);
  }
  EXPECT_EQ(TrimSpaces(nullptr, 0), nullptr);
}

}  // namespace
