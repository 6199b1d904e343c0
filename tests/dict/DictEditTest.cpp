/*
 * Checks the operations that change a dictionary: adding an entry, inserting a blank one and
 * replacing a key, value or remark. They share two blocks, the entry array and the text block,
 * which grow by fixed rules and may move, so the tests compare offsets into Text and follow Count,
 * TextUsed and the capacities from call to call. Adding keeps the entries sorted by key, while
 * blank inserts and key replacements leave the order to the caller. Failure tests set the capacity
 * fields by hand to reach the 32-bit limit.
 */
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

// One mebibyte plus 12 bytes; the 12 are the zero and three free bytes behind each of an entry's
// three strings.
constexpr uint32_t kAddGrowth = 1048588;

// The field must lie in the text block. The strings of a blank entry point to SharedEmpty outside
// it and have no offset.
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
  // In the second case the key is copied with its blanks and then trimmed where it lies, so "ab"
  // starts at offset 2. The value follows at 2 + 2 + 4 = 8, the remark at 8 + 6 + 4 = 18, and
  // TextUsed ends at 18 + 6 + 4 = 28. A null value or remark takes the key, while an empty one
  // stays empty.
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
    // Capacity is reckoned from the key as passed, before trimming: 6 + 6 + 6 + 1048588 for the
    // key with blanks.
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
  // The key is trimmed before the search, so this finds "ab". The new value and remark are ignored
  // and no text is used up.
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
  // The five leading blanks count: 5 + 1 + 1 + 6 + 12 = 25. Without them the next entry would
  // start at 20, on the last letter of "remark", which lies at 15 to 20.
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
    // Up to five letters out of four give many duplicates, so adding an existing key is exercised
    // as well. None of these keys has blanks at its ends, as trimming would make it differ from
    // the expected set.
    for (size_t n = random() % 6; n > 0; --n) key += static_cast<char>('a' + random() % 4);
    keys.push_back(key);
  }
  std::shuffle(keys.begin(), keys.end(), random);

  HMCStringDict dict;
  for (const std::string& key : keys) ASSERT_NE(dict.AddA(key.c_str(), ("v" + key).c_str(), ""), nullptr);
  const std::set<std::string> expected(keys.begin(), keys.end());
  // The set holds each key once, so equal sizes show that repeated keys added no second entry.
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
    // The test is "greater or equal": a triple that would fill the block to its last byte already
    // makes it grow. The first add grows from 0 to 103 + 1048588, as "k0", the value and "r" take
    // 2 + 100 + 1 bytes.
    const bool textFull = textUsed + triple + 12 >= textCapacity;
    ASSERT_EQ(dict.TextCapacity != textCapacity, textFull) << i;
    if (textFull) {
      EXPECT_EQ(dict.TextCapacity, textCapacity + triple + kAddGrowth);
      // The new text starts at the old capacity, not at the old TextUsed, so callers must not work
      // out an offset from TextUsed when the block is about to grow.
      EXPECT_EQ(OffsetOf(dict, added->ENG), textCapacity) << "the free tail of the old block is skipped";
    } else {
      EXPECT_EQ(OffsetOf(dict, added->ENG), textUsed);
    }
    // The array grows while two places are still free: first at Count 0, then at 9998. The third
    // growth would come at 19998, so 12000 adds end with 20000 places.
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
  // The lengths of "c", "first" and "second" are 1, 5 and 6. The two borrowed strings have to be
  // copied before the old block is released.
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
  // With capacity and use equal, the add has to grow the block, and 0xFFFFFF00 + 3 + 1048588 no
  // longer fits in 32 bits.
  dict.TextCapacity = dict.TextUsed = 0xFFFFFF00u;
  EXPECT_EQ(dict.AddA("b", "v", "r"), nullptr);
  EXPECT_EQ(dict.Count, 1u);
  EXPECT_EQ(dict.TextUsed, 0xFFFFFF00u);
  // The real block never changed size, so its true numbers must be back before the next add writes
  // into it.
  dict.TextCapacity = capacity;
  dict.TextUsed = used;
  EXPECT_NE(dict.AddA("b", "v", "r"), nullptr);
}

// A dictionary with entries a, b and c, as a text load leaves it: both blocks exactly full.
class LoadedDict : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string text =
        EntryText(0, "a", "alpha", "ra") + EntryText(1, "b", "beta", "rb") + EntryText(2, "c", "gamma", "rc");
    ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), 3);
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < dict.Count; ++i) keys.push_back(Eng(dict.Entries[i]));
    return keys;
  }
  HMCStringDict dict;
};

bool IsBlank(const HMCStringDictEntry& e) {
  // Compares the pointers, not just the lengths: an entry whose empty strings lie in the text
  // block does not count as blank.
  return e.ENG == HMCStringDict::SharedEmpty && e.CHI == HMCStringDict::SharedEmpty &&
         e.Remark00 == HMCStringDict::SharedEmpty && e.ENGLen == 0 && e.CHILen == 0 && e.Remark00Len == 0;
}

TEST_F(LoadedDict, InsertBlankAtAPositionOrAtTheEnd) {
  const uint32_t used = dict.TextUsed;
  // The result is the new Count, not the position of the entry.
  EXPECT_EQ(dict.InsertBlankA(0), 4u);
  EXPECT_EQ(dict.EntryCapacity, 3u + 10000u);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"", "a", "b", "c"}));
  EXPECT_TRUE(IsBlank(dict.Entries[0]));
  EXPECT_EQ(Chi(dict.Entries[1]), "alpha");
  EXPECT_EQ(dict.InsertBlankA(2), 5u);
  EXPECT_TRUE(IsBlank(dict.Entries[2]));
  EXPECT_EQ(dict.InsertBlankA(0xFFFFFFFFu), 6u) << "a position past the end appends";
  EXPECT_TRUE(IsBlank(dict.Entries[5]));
  // Blank entries go where they are asked to, even if the keys are then out of order, and they
  // take no bytes of the text block.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"", "a", "", "b", "c", ""}));
  EXPECT_EQ(dict.TextUsed, used);
  EXPECT_EQ(dict.TextSize, used);

  HMCStringDict fresh;
  // With no entries, position 7 is past the end as well, so the blank becomes entry 0.
  EXPECT_EQ(fresh.InsertBlankA(7), 1u);
  EXPECT_EQ(fresh.EntryCapacity, 10000u);
  EXPECT_TRUE(IsBlank(fresh.Entries[0]));
}

TEST_F(LoadedDict, TextMovesKeepBlankEntriesOnTheSharedEmptyString) {
  dict.InsertBlankA(1);
  const char* oldText = dict.Text;
  const ptrdiff_t chiOffset = dict.Entries[0].CHI - dict.Text;
  // Two million bytes exceed the free room, so the block has to move. Pointers into it are shifted
  // to the new block, but those to SharedEmpty must be left alone, or the blank entry would point
  // to stray memory.
  ASSERT_NE(dict.AddA("d", std::string(2000000, 'x').c_str(), ""), nullptr);
  ASSERT_NE(dict.Text, oldText);
  EXPECT_TRUE(IsBlank(dict.Entries[1]));
  EXPECT_EQ(dict.Entries[0].CHI - dict.Text, chiOffset) << "strings keep their offsets";
  EXPECT_EQ(Chi(dict.Entries[0]), "alpha");
  // Replacing a blank field never writes into the shared empty string.
  EXPECT_EQ(dict.SetCHIA(1, "filled"), 1);
  EXPECT_EQ(Chi(dict.Entries[1]), "filled");
  EXPECT_EQ(HMCStringDict::SharedEmpty[0], '\0');
  EXPECT_TRUE(dict.Entries[1].ENG == HMCStringDict::SharedEmpty);
}

TEST_F(LoadedDict, ReplaceShorterInPlaceOtherwiseAppend) {
  // The first append after a load grows the block: value and remark replacements add a mebibyte.
  const uint32_t size = dict.TextCapacity;
  // "ALPHA" is as long as "alpha", and only a strictly shorter text goes in place, so this one is
  // appended.
  EXPECT_EQ(dict.SetCHIA(0, "ALPHA"), 1);
  EXPECT_EQ(dict.TextCapacity, size + 5 + 0x100004);
  EXPECT_EQ(dict.Entries[0].CHI - dict.Text, size);
  EXPECT_EQ(dict.TextUsed, size + 5 + 4);

  // Shorter: in place, nothing appended.
  const char* chi = dict.Entries[1].CHI;
  const uint32_t used = dict.TextUsed;
  EXPECT_EQ(dict.SetCHIA(1, "bet"), 1);
  EXPECT_EQ(dict.Entries[1].CHI, chi);
  EXPECT_EQ(Chi(dict.Entries[1]), "bet");
  EXPECT_EQ(dict.TextUsed, used);

  // Same length: appended at the append position, which moves by len + 4.
  EXPECT_EQ(dict.SetCHIA(1, "xyz"), 1);
  EXPECT_EQ(dict.Entries[1].CHI, dict.Text + used);
  EXPECT_EQ(dict.TextUsed, used + 3 + 4);
  EXPECT_EQ(dict.TextSize, dict.TextUsed);

  // An index past the end changes the last entry; a null text is the empty string.
  EXPECT_EQ(dict.SetRemark00A(99, nullptr), 1);
  EXPECT_EQ(Remark(dict.Entries[2]), "");
  EXPECT_EQ(Remark(dict.Entries[1]), "rb");

  // An empty key replaced by an empty text still appends its zero and three free bytes.
  dict.InsertBlankA(0);
  const uint32_t before = dict.TextUsed;
  // Length 0 is not shorter than length 0, so even this goes the append way. That moves the key
  // off the shared empty string into the block.
  EXPECT_EQ(dict.SetENGA(0, ""), 1);
  EXPECT_EQ(dict.TextUsed, before + 4);
  EXPECT_EQ(Eng(dict.Entries[0]), "");
  EXPECT_EQ(dict.Entries[0].ENG, dict.Text + before);

  for (uint32_t i = 0; i < dict.Count; ++i) ExpectTerminated(dict.Entries[i]);
}

TEST_F(LoadedDict, KeyReplacementsDoubleTheBlockAndKeepTheOrderAsItIs) {
  const uint32_t size = dict.TextCapacity;
  EXPECT_EQ(dict.SetENGA(0, "zz"), 1);
  // A key replacement grows the block to twice its capacity plus the new length and 4, unlike the
  // mebibyte that a value or remark adds.
  EXPECT_EQ(dict.TextCapacity, 2 * size + 2 + 4);
  EXPECT_EQ(dict.TextUsed, size + 2 + 4);
  // The entry stays where it was: the table is out of order and the search misses it.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"zz", "b", "c"}));
  EXPECT_EQ(dict.FindA("zz"), nullptr);
  EXPECT_EQ(Chi(*dict.FindA("c")), "gamma");
}

TEST_F(LoadedDict, ReplacementTextFromTheDictionaryItself) {
  // Growth releases the block the text lies in; the copy must come from the old block before it goes.
  EXPECT_EQ(dict.SetCHIA(0, dict.Entries[2].CHI), 1);
  EXPECT_EQ(Chi(dict.Entries[0]), "gamma");
  // In place, from an overlapping tail of the field's own text.
  EXPECT_EQ(dict.SetRemark00A(2, dict.Entries[2].Remark00 + 1), 1);
  EXPECT_EQ(Remark(dict.Entries[2]), "c");
  // A key set to itself has equal length, so it is copied to the append position and its source
  // must stay readable until then.
  EXPECT_EQ(dict.SetENGA(1, dict.Entries[1].ENG), 1);
  EXPECT_EQ(Eng(dict.Entries[1]), "b");
}

TEST(DictReplace, WithoutEntriesNothingChanges) {
  HMCStringDict fresh;
  HMCStringDict loaded;
  ASSERT_EQ(loaded.LoadFromTXTBufferA("text without entries"), 0);
  // One dictionary has no text block yet, the other has text but no entries. The rule that an
  // index past the end means the last entry cannot apply to either.
  for (HMCStringDict* dict : {&fresh, &loaded}) {
    const uint32_t capacity = dict->TextCapacity;
    const uint32_t used = dict->TextUsed;
    EXPECT_EQ(dict->SetENGA(0, "k"), 0);
    EXPECT_EQ(dict->SetCHIA(5, "v"), 0);
    EXPECT_EQ(dict->SetRemark00A(0, nullptr), 0);
    EXPECT_EQ(dict->Count, 0u);
    EXPECT_EQ(dict->TextCapacity, capacity);
    EXPECT_EQ(dict->TextUsed, used);
  }
}

TEST(DictReplace, CapacityBeyondThirtyTwoBitsIsAnAllocationFailure) {
  HMCStringDict dict;
  ASSERT_NE(dict.AddA("a", "v", "r"), nullptr);
  const uint32_t capacity = dict.TextCapacity;
  const uint32_t used = dict.TextUsed;
  // Key replacement doubles the capacity, and twice 0x80000000 is 2^32, just beyond 32 bits.
  dict.TextCapacity = dict.TextUsed = 0x80000000u;
  // AddA reports the same condition with a null pointer, but a replacement throws. The entry and
  // TextUsed must be unchanged at that point.
  EXPECT_THROW(dict.SetENGA(0, "longer"), std::bad_alloc);
  EXPECT_EQ(Eng(dict.Entries[0]), "a");
  EXPECT_EQ(dict.TextUsed, 0x80000000u);
  dict.TextCapacity = capacity;
  dict.TextUsed = used;
}

}  // namespace
