/*
 * Checks the key order and the two searches built on it. CompareKey defines the order, FindA
 * returns the matching entry and FindIndexA a position, so both searches depend on entries that
 * are sorted by unsigned bytes. The last test covers dictionaries with no entries or just one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict/DictTextFixtures.h"
#include "dict/HMCStringDict.h"

namespace {

TEST(CompareKey, Table) {
  HMCStringDict dict;
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // The result is 1 for equal, 2 when the first key comes first and 3 when the second does. Bytes
  // count as unsigned, so 0x81 comes after 0x7A, and case matters: "a" is 0x61, "B" is 0x42.
  const std::vector<Case> cases = {
      {"", "", 1},         {"ab", "abc", 2}, {"abc", "ab", 3},    {"abc", "abc", 1},
      {"\x81", "\x7A", 3}, {"\x7A", "\xFE", 2}, {"a", "B", 3},   {"", "a", 2},
      // A null key is the empty one.
      {nullptr, "a", 2},   {"a", nullptr, 3}, {nullptr, nullptr, 1}, {nullptr, "", 1}, {"", nullptr, 1},
  };
  // Neither a std::string nor a stream may be given a null char pointer, so the failure message
  // needs a substitute.
  const auto shown = [](const char* key) { return key == nullptr ? std::string("(null)") : std::string(key); };
  for (const Case& c : cases) {
    EXPECT_EQ(dict.CompareKey(c.a, c.b), c.expected) << shown(c.a) << " vs " << shown(c.b);
  }
}

class SortedDict : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) text += EntryText(static_cast<int>(i), keys[i], "v" + keys[i]);
    ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), static_cast<int>(keys.size()));
  }
  // Has to stay in key order, since FindIndexA is expected to return each key's place in this
  // list.
  const std::vector<std::string> keys = {"", "a b", "ab", "abc", "b", "\x81\x40", "\xFE\xFE"};
  HMCStringDict dict;
};

TEST_F(SortedDict, FindTrimsTheKeyButNotTheEntries) {
  for (const std::string& key : keys) {
    const HMCStringDictEntry* found = dict.FindA(key.c_str());
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(Chi(*found), "v" + key);
  }
  EXPECT_EQ(Chi(*dict.FindA("  ab  ")), "vab");
  EXPECT_EQ(Chi(*dict.FindA(" a b")), "va b") << "blanks inside stay";
  EXPECT_EQ(Chi(*dict.FindA("    ")), "v") << "all blanks: the empty key";
  EXPECT_EQ(dict.FindA("abd"), nullptr);
  // Null finds nothing here, although CompareKey treats it as the empty key and an entry with that
  // key exists.
  EXPECT_EQ(dict.FindA(nullptr), nullptr);

  // The entry is handed out, not a copy.
  HMCStringDictEntry* entry = dict.FindA("b");
  entry->CHI[0] = 'X';
  EXPECT_EQ(Chi(*dict.FindA("b")), "Xb");
}

TEST_F(SortedDict, FindIndexGivesPositionOrInsertionPoint) {
  for (size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(dict.FindIndexA(keys[k].c_str()), static_cast<int>(k));
  struct Case {
    const char* key;
    int expected;
  };
  // "aa" yields 2, the same as the stored key "ab", so the caller must compare the key to tell a
  // hit from an insertion point. A key behind the last entry yields Count, here 7.
  const std::vector<Case> between = {{"a", 1}, {"aa", 2}, {"abcd", 4}, {"c", 5}, {"\x90", 6}, {"\xFF", 7}};
  for (const Case& c : between) EXPECT_EQ(dict.FindIndexA(c.key), c.expected) << c.key;
  EXPECT_EQ(dict.FindIndexA(nullptr), -1);
}

TEST(Lookup, EmptyDictionaries) {
  HMCStringDict fresh;
  EXPECT_EQ(fresh.FindA(""), nullptr);
  EXPECT_EQ(fresh.FindIndexA("a"), -1);
  EXPECT_EQ(fresh.GetTextSize(), 0u);

  HMCStringDict noEntries;
  // The result is 0, yet the text is taken over: its 15 bytes show up in GetTextSize.
  EXPECT_EQ(noEntries.LoadFromTXTBufferA("no markers here"), 0);
  EXPECT_EQ(noEntries.FindA("no"), nullptr);
  EXPECT_EQ(noEntries.GetTextSize(), 15u);

  // Before the first entry: position 0.
  HMCStringDict one;
  ASSERT_EQ(one.LoadFromTXTBufferA(EntryText(0, "m", "x").c_str()), 1);
  EXPECT_EQ(one.FindIndexA("a"), 0);
  EXPECT_EQ(one.FindIndexA("z"), 1);
}

}  // namespace
