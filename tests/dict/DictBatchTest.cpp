#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "dict/DictBinaryFixtures.h"
#include "dict/DictTextFixtures.h"
#include "dict/HMCStringDict.h"

namespace {

// The batch leaves the object's size as it was: the public fields in their order, and one private word.
struct DictionaryLayout {
  char FilePath[260];
  char* Text;
  uint32_t TextSize;
  HMCStringDictEntry* EntryBlock;
  uint32_t TextCapacity;
  uint32_t TextUsed;
  uint32_t EntryCapacity;
  const char* CursorKey;
  const char* CursorValue;
  uint32_t Count;
  HMCStringDictEntry* Entries;
  uint32_t SharedTextEnd;
};
static_assert(sizeof(HMCStringDict) == sizeof(DictionaryLayout), "the dictionary's size changed");

// A batch as AddManyA takes it; an empty values or remarks array is passed as a null array.
struct Batch {
  std::vector<const char*> keys, values, remarks;
};

const char* At(const std::vector<const char*>& list, size_t i) {
  return list.empty() ? nullptr : list[i];
}

void AddOneByOne(HMCStringDict& dict, const Batch& batch) {
  for (size_t i = 0; i < batch.keys.size(); ++i)
    dict.AddA(batch.keys[i], At(batch.values, i), At(batch.remarks, i));
}

int AddAsBatch(HMCStringDict& dict, const Batch& batch) {
  return dict.AddManyA(batch.keys.data(), batch.values.empty() ? nullptr : batch.values.data(),
                       batch.remarks.empty() ? nullptr : batch.remarks.data(),
                       static_cast<uint32_t>(batch.keys.size()));
}

std::vector<std::string> EntriesOf(const HMCStringDict& dict) {
  std::vector<std::string> entries;
  for (uint32_t i = 0; i < dict.Count; ++i) {
    const HMCStringDictEntry& e = dict.Entries[i];
    entries.push_back(Eng(e) + " | " + Chi(e) + " | " + Remark(e));
  }
  return entries;
}

// The same dictionary: entries, counters, the whole text block (free bytes included) and its binary
// image, which must also load back to the same entries.
void ExpectSameDictionary(const HMCStringDict& oneByOne, const HMCStringDict& batch, const TempDir& dir) {
  EXPECT_EQ(EntriesOf(batch), EntriesOf(oneByOne));
  EXPECT_EQ(batch.Count, oneByOne.Count);
  EXPECT_EQ(batch.EntryCapacity, oneByOne.EntryCapacity);
  EXPECT_EQ(batch.TextCapacity, oneByOne.TextCapacity);
  EXPECT_EQ(batch.TextUsed, oneByOne.TextUsed);
  EXPECT_EQ(batch.TextSize, oneByOne.TextSize);
  if (batch.TextCapacity != oneByOne.TextCapacity) return;
  EXPECT_EQ(std::memcmp(batch.Text, oneByOne.Text, batch.TextCapacity), 0) << "the text blocks differ";

  const std::string image = ImageOf(batch);
  EXPECT_TRUE(image == ImageOf(oneByOne)) << "the binary images differ";
  WriteWholeFile(dir.file("batch.bin"), image);
  HMCStringDict loaded;
  EXPECT_EQ(loaded.LoadFromBINFileA(dir.file("batch.bin").c_str()), static_cast<int>(oneByOne.Count));
  EXPECT_EQ(EntriesOf(loaded), EntriesOf(oneByOne));
  for (uint32_t i = 0; i < loaded.Count; ++i) {
    EXPECT_EQ(loaded.FindA(loaded.Entries[i].ENG), &loaded.Entries[i]) << Eng(loaded.Entries[i]);
  }
}

// Keys of six GBK-range bytes in random order, with values long enough to grow the text block.
struct RandomBatch {
  std::vector<std::string> keys, values;
  Batch batch;
  RandomBatch(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    for (size_t i = 0; i < count; ++i) {
      std::string key;
      for (int n = 0; n < 6; ++n) key += static_cast<char>(0x81 + random() % 0x7E);
      keys.push_back(key);
      values.push_back(std::string(80, static_cast<char>('a' + i % 26)));
    }
    // Some keys again, with other values: the first add of a key must win.
    for (size_t i = 0; i < count; i += 97) {
      keys.push_back(keys[i]);
      values.push_back("again");
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      batch.keys.push_back(keys[i].c_str());
      batch.values.push_back(values[i].c_str());
    }
  }
};

using StartingState = std::function<void(HMCStringDict&, const TempDir&)>;

void Fresh(HMCStringDict&, const TempDir&) {}

void LoadedText(HMCStringDict& dict, const TempDir&) {
  const std::string text = EntryText(0, "a", "alpha", "ra") + EntryText(1, "b", "beta", "rb") +
                           EntryText(2, "c", "gamma", "rc") + EntryText(3, "\x81\x40", "\xA1\xA1");
  ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), 4);
}

// Edited already: the text block has a free tail and the entry array spare room.
void Edited(HMCStringDict& dict, const TempDir&) {
  for (const char* key : {"m", "  f", "t  ", "\xB0\xA1"}) ASSERT_NE(dict.AddA(key, "v", nullptr), nullptr);
}

// Strings shared between entries, as a binary image may have them.
void LoadedImage(HMCStringDict& dict, const TempDir& dir) {
  WriteWholeFile(dir.file("shared.bin"), SharedStringsImage());
  ASSERT_EQ(dict.LoadFromBINFileA(dir.file("shared.bin").c_str()), 2);
}

// Two entries short of the entry array's growth: the next add grows it, a repeated key included.
void NearlyFullEntries(HMCStringDict& dict, const TempDir&) {
  char key[16];
  for (int i = 0; i < 9998; ++i) {
    std::snprintf(key, sizeof key, "k%05d", i);
    ASSERT_NE(dict.AddA(key, "v", "r"), nullptr);
  }
}

TEST(DictBatch, SameAsAddingOneByOne) {
  const RandomBatch random(12000, 7);
  struct Case {
    const char* name;
    StartingState setup;
    Batch batch;
  };
  const std::vector<Case> cases = {
      {"empty batch", Fresh, {}},
      {"empty batch on a loaded table", LoadedText, {}},
      {"random keys, growing both blocks", Fresh, random.batch},
      {"random keys into a loaded table", LoadedText, random.batch},
      {"repeats in the batch: the first wins",
       Fresh,
       {{"b", "a", "b", " a ", "c", "b"},
        {"b1", "a1", "b2", "a2", "c1", "b3"},
        {"r1", "r2", "r3", "r4", "r5", "r6"}}},
      {"keys the table has keep their entry",
       LoadedText,
       {{"b", "d", "  a  ", "\x81\x40", "e"}, {"new b", "new d", "new a", "new", "new e"}, {}}},
      {"null keys are skipped; null values and remarks stand for the key",
       Edited,
       {{nullptr, "x", nullptr, "  y ", "z"},
        {"vx", nullptr, "vy", nullptr, "vz"},
        {nullptr, "rx", "-", "ry", nullptr}}},
      {"null value and remark arrays", Edited, {{"  p  ", "f", "q"}, {}, {}}},
      {"empty and blank keys", Fresh, {{"", "   ", "a", " ", ""}, {"e1", "e2", "a", "e3", "e4"}, {}}},
      {"a longer repeated key leaves its bytes in the free space",
       Edited,
       {{"    abcdefghijkl", "abcdefghijkl  ", "x", "m", "yy"}, {"1", "2", "3", "4", "5"}, {}}},
      {"keys that share eight bytes and more",
       Fresh,
       {{"abcdefghi", "abcdefgh", "abcdefgh\x81", "abcdefg", "abcdefghi", "abcdefgh\x7A", "\x81"}, {}, {}}},
      {"into shared strings of a binary image", LoadedImage, {{"b", "ab", "zz", "cd ", "a"}, {}, {"r"}}},
      {"the entry array grows on a repeated key",
       NearlyFullEntries,
       {{"k00001", "k00002", "k12345", "j", "k00003"}, {"x", "x", "x", "x", "x"}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Batch batch = c.batch;
    if (!batch.remarks.empty()) batch.remarks.resize(batch.keys.size(), "r");
    TempDir dir;
    HMCStringDict oneByOne;
    HMCStringDict together;
    c.setup(oneByOne, dir);
    c.setup(together, dir);
    const uint32_t before = oneByOne.Count;
    AddOneByOne(oneByOne, batch);
    EXPECT_EQ(AddAsBatch(together, batch), static_cast<int>(oneByOne.Count - before));
    ExpectSameDictionary(oneByOne, together, dir);
  }
}

TEST(DictBatch, SmallRandomBatchesMatchOneByOne) {
  // Short keys from few bytes, blanks among them, so that repeats, prefixes and trimmed keys abound.
  std::mt19937 random(11);
  const auto text = [&](size_t longest) {
    static const char kBytes[] = {' ', ' ', 'a', 'b', '\x81'};
    std::string out(random() % (longest + 1), ' ');
    for (char& c : out) c = kBytes[random() % sizeof kBytes];
    return out;
  };
  TempDir dir;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    HMCStringDict oneByOne;
    HMCStringDict together;
    for (size_t i = random() % 6; i > 0; --i) {
      const std::string key = text(4);
      oneByOne.AddA(key.c_str(), nullptr, "r");
      together.AddA(key.c_str(), nullptr, "r");
    }
    std::vector<std::string> strings;
    strings.reserve(60);
    Batch batch;
    const size_t size = random() % 20;
    for (size_t i = 0; i < size; ++i) {
      for (std::vector<const char*>* list : {&batch.keys, &batch.values, &batch.remarks}) {
        strings.push_back(text(list == &batch.keys ? 5 : 3));
        list->push_back(random() % 8 == 0 ? nullptr : strings.back().c_str());
      }
    }
    const uint32_t before = oneByOne.Count;
    AddOneByOne(oneByOne, batch);
    EXPECT_EQ(AddAsBatch(together, batch), static_cast<int>(oneByOne.Count - before));
    ExpectSameDictionary(oneByOne, together, dir);
    if (HasFailure()) break;
  }
}

TEST(DictBatch, RefusalsAndFailuresAddNothing) {
  HMCStringDict dict;
  const char* keys[] = {"a", "b"};
  EXPECT_EQ(dict.AddManyA(nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(dict.AddManyA(nullptr, nullptr, nullptr, 2), -1) << "no keys for a count of 2";
  EXPECT_EQ(dict.Count, 0u);
  const char* onlyNull[] = {nullptr, nullptr};
  EXPECT_EQ(dict.AddManyA(onlyNull, nullptr, nullptr, 2), 0);
  EXPECT_EQ(dict.TextCapacity, 0u) << "null keys grow nothing, as AddA does not";

  ASSERT_EQ(dict.AddManyA(keys, nullptr, nullptr, 1), 1);
  const std::vector<std::string> entries = EntriesOf(dict);
  const char* text = dict.Text;
  const uint32_t capacity = dict.TextCapacity;
  const uint32_t used = dict.TextUsed;
  const uint32_t entryCapacity = dict.EntryCapacity;
  // A text block that would need more than 32 bits: the whole batch fails and nothing changes,
  // though its first key alone would still fit.
  dict.TextCapacity = 0xFFFFFF00u;
  dict.TextUsed = 0xFFFFFF00u - 20;
  const std::string big(64, 'v');
  const char* values[] = {"1", big.c_str()};
  const char* batchKeys[] = {"c", "d"};
  EXPECT_EQ(dict.AddManyA(batchKeys, values, nullptr, 2), -1);
  EXPECT_EQ(dict.Text, text);
  EXPECT_EQ(dict.TextUsed, 0xFFFFFF00u - 20);
  EXPECT_EQ(dict.EntryCapacity, entryCapacity);
  EXPECT_EQ(EntriesOf(dict), entries);
  dict.TextCapacity = capacity;
  dict.TextUsed = used;
  EXPECT_EQ(dict.AddManyA(batchKeys, values, nullptr, 2), 2);
  EXPECT_EQ(EntriesOf(dict), (std::vector<std::string>{"a | a | a", "c | 1 | c", "d | " + big + " | d"}));
}

TEST(DictBatch, StringsFromTheDictionaryItself) {
  // Values and remarks in the block that the batch's growth replaces stay readable until copied.
  HMCStringDict dict;
  const std::string text = EntryText(0, "a", "first") + EntryText(1, "b", "second");
  ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), 2);
  const char* keys[] = {"c", "d", dict.Entries[0].ENG};
  const char* values[] = {dict.Entries[0].CHI, dict.Entries[1].CHI, "not added"};
  const char* remarks[] = {dict.Entries[1].CHI, dict.Entries[0].CHI, nullptr};
  EXPECT_EQ(dict.AddManyA(keys, values, remarks, 3), 2);
  EXPECT_EQ(EntriesOf(dict), (std::vector<std::string>{"a | first | ", "b | second | ", "c | first | second",
                                                       "d | second | first"}));
}

TEST(DictBatch, TableOutOfOrderKeepsEveryEntry) {
  // A blank entry and a key changed out of order (f becomes a): no order to keep, but nothing is lost.
  HMCStringDict dict;
  for (const char* key : {"b", "d", "f"}) ASSERT_NE(dict.AddA(key, "old", ""), nullptr);
  dict.InsertBlankA(1);
  ASSERT_EQ(dict.SetENGA(3, "a"), 1);
  const char* keys[] = {"c", "e", "g", "c"};
  EXPECT_EQ(dict.AddManyA(keys, nullptr, nullptr, 4), 3);
  std::vector<std::string> entries = EntriesOf(dict);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{" |  | ", "a | old | ", "b | old | ", "c | c | c",
                                               "d | old | ", "e | e | e", "g | g | g"}));
}

}  // namespace
