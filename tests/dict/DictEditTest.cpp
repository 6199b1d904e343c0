#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dict/DictTextFixtures.h"
#include "dict/HMCStringDict.h"

namespace {

constexpr uint32_t kAddGrowth = 1048588;

uint32_t OffsetOf(const HMCStringDict& dict, const char* field) {
  return static_cast<uint32_t>(field - dict.Text);
}

// Every string ends with its zero, where its length says.
void ExpectTerminated(const HMCStringDictEntry& e) {
  EXPECT_EQ(e.ENG[e.ENGLen], '\0');
  EXPECT_EQ(e.CHI[e.CHILen], '\0');
  EXPECT_EQ(e.Remark00[e.Remark00Len], '\0');
}

TEST(DictAdd, LayoutOnAFreshDictionary) {
  struct Case {
    const char* key;
    const char* value;
    const char* remark;
    std::string eng, chi, note;
    uint32_t engOffset;
  };
  const std::vector<Case> cases = {
      {"key", "value", "rm", "key", "value", "rm", 0},
      // A missing value or remark is the key as passed, blanks and all.
      {"  ab  ", nullptr, nullptr, "ab", "  ab  ", "  ab  ", 2},
      {"k", "", "", "k", "", "", 0},
      {"\x81\x40", "\xA1\xA1", nullptr, "\x81\x40", "\xA1\xA1", "\x81\x40", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    HMCStringDict dict;
    const uint32_t kl = static_cast<uint32_t>(std::strlen(c.key));
    const uint32_t vl = static_cast<uint32_t>(c.chi.size());
    const uint32_t rl = static_cast<uint32_t>(c.note.size());
    HMCStringDictEntry* added = dict.AddA(c.key, c.value, c.remark);
    ASSERT_EQ(added, dict.Entries);
    EXPECT_EQ(dict.Count, 1u);
    EXPECT_EQ(dict.EntryCapacity, 10000u);
    EXPECT_EQ(dict.TextCapacity, kl + vl + rl + kAddGrowth);
    EXPECT_EQ(Eng(*added), c.eng);
    EXPECT_EQ(Chi(*added), c.chi);
    EXPECT_EQ(Remark(*added), c.note);
    ExpectTerminated(*added);
    // Each string is followed by its zero and three free bytes.
    EXPECT_EQ(OffsetOf(dict, added->ENG), c.engOffset);
    EXPECT_EQ(added->CHI, added->ENG + added->ENGLen + 4);
    EXPECT_EQ(added->Remark00, added->CHI + vl + 4);
    EXPECT_EQ(dict.TextUsed, c.engOffset + added->ENGLen + vl + rl + 12);
    EXPECT_EQ(dict.TextSize, dict.TextUsed);
  }
}

TEST(DictAdd, ExistingKeyIsReturnedUnchanged) {
  HMCStringDict dict;
  HMCStringDictEntry* first = dict.AddA("ab", "x", "r");
  ASSERT_NE(first, nullptr);
  const HMCStringDictEntry before = *first;
  const uint32_t used = dict.TextUsed;
  EXPECT_EQ(dict.AddA("  ab ", "other", "other"), first);
  EXPECT_EQ(dict.Count, 1u);
  EXPECT_EQ(dict.TextUsed, used);
  EXPECT_EQ(dict.TextSize, used);
  EXPECT_EQ(first->CHI, before.CHI);
  EXPECT_EQ(Chi(*first), "x");
  EXPECT_EQ(Remark(*first), "r");
}

TEST(DictAdd, LeadingBlanksDoNotOverlapTheNextTriple) {
  HMCStringDict dict;
  ASSERT_NE(dict.AddA("     k", "v", "remark"), nullptr);
  const uint32_t used = dict.TextUsed;
  HMCStringDictEntry* second = dict.AddA("m", "w", "s");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(OffsetOf(dict, second->ENG), used);
  EXPECT_EQ(Remark(*dict.FindA("k")), "remark");
  ExpectTerminated(*dict.FindA("k"));
}

TEST(DictAdd, KeysInAnyOrderComeOutSorted) {
  // std::string compares bytes as unsigned, and a proper prefix first: the dictionary's key order.
  std::vector<std::string> keys = {"", "a", "ab", "abc", "a b", "b", "\x7A", "\x81\x40", "\xFE\xFE", "A"};
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    std::string key;
    for (size_t n = random() % 6; n > 0; --n) key += static_cast<char>('a' + random() % 4);
    keys.push_back(key);
  }
  std::shuffle(keys.begin(), keys.end(), random);

  HMCStringDict dict;
  for (const std::string& key : keys) ASSERT_NE(dict.AddA(key.c_str(), ("v" + key).c_str(), ""), nullptr);
  const std::set<std::string> expected(keys.begin(), keys.end());
  ASSERT_EQ(dict.Count, expected.size());
  uint32_t i = 0;
  for (const std::string& key : expected) {
    EXPECT_EQ(Eng(dict.Entries[i]), key);
    EXPECT_EQ(Chi(dict.Entries[i]), "v" + key);
    ++i;
  }
}

TEST(DictAdd, BlocksGrowByTheirRulesAndKeepEveryString) {
  HMCStringDict dict;
  const std::string value(100, 'v');
  for (int i = 0; i < 12000; ++i) {
    const std::string key = "k" + std::to_string(i);
    const uint32_t textCapacity = dict.TextCapacity;
    const uint32_t textUsed = dict.TextUsed;
    const uint32_t entryCapacity = dict.EntryCapacity;
    const uint32_t count = dict.Count;
    HMCStringDictEntry* added = dict.AddA(key.c_str(), value.c_str(), "r");
    ASSERT_NE(added, nullptr);
    const uint32_t triple = static_cast<uint32_t>(key.size() + value.size() + 1);
    const bool textFull = textUsed + triple + 12 >= textCapacity;
    ASSERT_EQ(dict.TextCapacity != textCapacity, textFull) << i;
    if (textFull) {
      EXPECT_EQ(dict.TextCapacity, textCapacity + triple + kAddGrowth);
      EXPECT_EQ(OffsetOf(dict, added->ENG), textCapacity) << "the free tail of the old block is skipped";
    } else {
      EXPECT_EQ(OffsetOf(dict, added->ENG), textUsed);
    }
    const bool entriesFull = count + 2 >= entryCapacity;
    ASSERT_EQ(dict.EntryCapacity != entryCapacity, entriesFull) << i;
    if (entriesFull) {
      EXPECT_EQ(dict.EntryCapacity, entryCapacity + 10000);
    }
  }
  EXPECT_EQ(dict.EntryCapacity, 20000u);
  EXPECT_GT(dict.TextCapacity, 2u * kAddGrowth) << "the text block moved at least once";
  for (int i = 0; i < 12000; ++i) {
    const HMCStringDictEntry* found = dict.FindA(("k" + std::to_string(i)).c_str());
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(Chi(*found), value);
    EXPECT_EQ(Remark(*found), "r");
    ExpectTerminated(*found);
  }
}

TEST(DictAdd, FirstAddAfterALoadGrowsBothBlocks) {
  HMCStringDict dict;
  const std::string text = EntryText(0, "a", "first") + EntryText(1, "b", "second");
  ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), 2);
  const uint32_t size = dict.TextCapacity;
  ASSERT_EQ(size, text.size());

  // The value and remark are the dictionary's own strings, in the block that the add replaces.
  HMCStringDictEntry* added = dict.AddA("c", dict.Entries[0].CHI, dict.Entries[1].CHI);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(dict.EntryCapacity, 2u + 10000u);
  EXPECT_EQ(dict.TextCapacity, size + 1 + 5 + 6 + kAddGrowth);
  EXPECT_EQ(OffsetOf(dict, added->ENG), size);
  EXPECT_EQ(Chi(*added), "first");
  EXPECT_EQ(Remark(*added), "second");
  EXPECT_EQ(Chi(*dict.FindA("a")), "first");
  EXPECT_EQ(Chi(*dict.FindA("b")), "second");
  EXPECT_EQ(dict.Count, 3u);
}

TEST(DictAdd, FailuresLeaveTheDictionaryAlone) {
  HMCStringDict dict;
  EXPECT_EQ(dict.AddA(nullptr, "v", "r"), nullptr);
  EXPECT_EQ(dict.Count, 0u);
  ASSERT_NE(dict.AddA("a", "v", "r"), nullptr);

  // A text block that would need more than 32 bits of capacity is a failed allocation, not a wrap.
  const uint32_t capacity = dict.TextCapacity;
  const uint32_t used = dict.TextUsed;
  dict.TextCapacity = dict.TextUsed = 0xFFFFFF00u;
  EXPECT_EQ(dict.AddA("b", "v", "r"), nullptr);
  EXPECT_EQ(dict.Count, 1u);
  EXPECT_EQ(dict.TextUsed, 0xFFFFFF00u);
  dict.TextCapacity = capacity;
  dict.TextUsed = used;
  EXPECT_NE(dict.AddA("b", "v", "r"), nullptr);
}

}  // namespace
