/*
 * Feeds a loaded HMCStringDict one piece of text at a time and checks what each TranslatePieceA
 * call returns and writes. The result is 0 when nothing was translated, 1 while part of the key is
 * still to come and 2 when the piece finished the key. The position between calls lives in the
 * dictionary, in CursorKey and CursorValue, so a step depends on the steps before it and their
 * order matters. Table-driven tests go through RunWalk; the others call the dictionary directly to
 * look at its cursors, its text block or the caller's buffers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "dict/DictBinaryFixtures.h"
#include "dict/DictTextFixtures.h"
#include "dict/HMCStringDict.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Loads the pairs as written, in the given order; keys keep their blanks.
void LoadPairs(HMCStringDict& dict, const Pairs& pairs) {
  std::string text;
  for (size_t i = 0; i < pairs.size(); ++i)
    text += EntryText(static_cast<int>(i), pairs[i].first, pairs[i].second);
  // The load must count one entry per pair, so an empty list has to load as 0. ASSERT_EQ returns
  // from this helper only; the calling test goes on after a failure.
  ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), static_cast<int>(pairs.size()));
}

struct Step {
  const char* text;
  int result;
  const char* out;  // what the output buffer holds afterwards
  // The size told to the dictionary, not the real size of the buffer. RunWalk's buffer has 64
  // bytes, so a step must not name more.
  uint32_t size = 64;
};

// The steps share one dictionary, so each starts from the cursor state the previous one left.
struct Walk {
  const char* name;
  Pairs pairs;
  std::vector<Step> steps;
};

constexpr char kUntouched[] = "untouched";

void RunWalk(const Walk& walk) {
  SCOPED_TRACE(walk.name);
  HMCStringDict dict;
  LoadPairs(dict, walk.pairs);
  for (size_t i = 0; i < walk.steps.size(); ++i) {
    const Step& step = walk.steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + " '" + step.text + "'");
    char out[64];
    // Refilled before each call, terminator included, so that output left by the previous step
    // can't pass for this step's result.
    std::memcpy(out, kUntouched, sizeof kUntouched);
    EXPECT_EQ(dict.TranslatePieceA(step.text, out, step.size), step.result);
    // A step with result 0 must leave the buffer alone, so its own out text is not compared.
    EXPECT_STREQ(out, step.result == 0 ? kUntouched : step.out);
  }
}

// In the first walk "AB" gives 0 because it is a whole key, then "A" starts on AB and "B" ends it
// with 2. "ABC" doesn't fit AB, so it starts on ABCD. In the third walk "AB" settles on ABC; "D"
// then fails and ends the translation, although ABD would have matched, and the second "D" fails
// as a new start.
TEST(Translate, Walks) {
  const std::vector<Walk> walks = {
      {"whole keys are not translated; a prefix starts on the first key it begins",
       {{"AB", "ab"}, {"ABCD", "abcd"}},
       {{"AB", 0, ""}, {"A", 1, "a"}, {"B", 2, "b"}, {"ABC", 1, "abc"}, {"D", 2, "d"}}},
      {"one byte at a time",
       {{"ABCD", "abcd"}},
       {{"A", 1, "a"}, {"B", 1, "b"}, {"C", 1, "c"}, {"D", 2, "d"}}},
      {"the choice among keys is final",
       {{"ABC", "abc"}, {"ABD", "abd"}},
       {{"AB", 1, "ab"},
        {"D", 0, ""},
        {"D", 0, ""},
        {"A", 1, "a"},
        {"B", 1, "b"},
        {"D", 0, ""},
        {"ABD", 0, ""}}},
      {"a value shorter than its key",
       {{"ABCD", "ab"}},
       {{"A", 1, "a"}, {"B", 1, "b"}, {"C", 1, ""}, {"D", 2, ""}}},
      {"blanks around a piece are ignored; blanks inside the key are stepped over, not in the value",
       {{"AB CD", "ab cd"}},
       {{" A ", 1, "a"}, {"B", 1, "b"}, {" CD", 2, " cd"}, {"AB", 1, "ab"}, {"CD", 2, " cd"}}},
      {"a key with trailing blanks ends with its last letter",
       {{"AB  ", "abcd"}},
       {{"A", 1, "a"}, {"B", 1, "b"}, {"B", 0, ""}}},
      {"an empty piece starts on the first key and changes nothing during a translation",
       {{"AB", "ab"}, {"C", "c"}},
       {{"", 1, ""}, {"  ", 1, ""}, {"A", 1, "a"}, {"", 1, ""}, {"B", 2, "b"}, {"X", 0, ""}}},
      {"an empty key makes the empty piece a whole key",
       {{"", "e"}, {"AB", "ab"}},
       {{"", 0, ""}, {" ", 0, ""}}},
      {"no translation without a matching key", {{"AB", "ab"}}, {{"B", 0, ""}, {"ABC", 0, ""}, {"a", 0, ""}}},
      {"an empty dictionary", {}, {{"", 0, ""}, {"A", 0, ""}}},
  };
  for (const Walk& walk : walks) RunWalk(walk);
}

// A piece of n key bytes takes n value bytes, and one more where the cut would split a character.
// With ABC and a value of two characters, "A" takes bytes 0 and 1, "B" takes 2 and 3, and "C"
// finds nothing left but still ends the key with 2.
TEST(Translate, DoubleByteCharactersAreHandedOutWhole) {
  // The value of the lone lead byte walk is split into two literals because a hex escape swallows
  // every hex digit after it, so the character 0 would otherwise become part of the escape.
  const std::vector<Walk> walks = {
      // Two GBK characters answer a three-byte key: the first piece takes the whole first character.
      {"a character straddling the piece",
       {{"ABC", "\xB0\xA1\xB0\xA2"}},
       {{"A", 1, "\xB0\xA1"}, {"B", 1, "\xB0\xA2"}, {"C", 2, ""}}},
      {"n + 1 bytes", {{"ABCD", "a\xB0\xA1z"}}, {{"AB", 1, "a\xB0\xA1"}, {"C", 1, "z"}, {"D", 2, ""}}},
      // A lead byte without a trail byte behind it counts as one byte.
      {"lead byte alone",
       {{"ABC",
         "\xB0"
         "0\xB0"}},
       {{"A", 1, "\xB0"}, {"B", 1, "0"}, {"C", 2, "\xB0"}}},
      {"double-byte keys",
       {{"\x81\x40\x81\x41", "\xA1\xA1\xA1\xA2"}},
       {{"\x81\x40", 1, "\xA1\xA1"}, {"\x81\x41", 2, "\xA1\xA2"}}},
  };
  for (const Walk& walk : walks) RunWalk(walk);
}

// The fourth member of a step is the buffer size, terminator included. "AB" with size 2 needs 3,
// so it gives 0 and drops the translation: "C" then fails as a new start, while "A" begins again.
TEST(Translate, OutputBufferTooSmallEndsTheTranslation) {
  const std::vector<Walk> walks = {
      {"a piece of p bytes needs p + 1",
       {{"ABCD", "abcd"}},
       {{"AB", 1, "ab", 3}, {"C", 1, "c", 2}, {"D", 2, "d", 2}}},
      {"one byte short for a piece", {{"ABCD", "abcd"}}, {{"AB", 0, "", 2}, {"C", 0, ""}, {"A", 1, "a"}}},
      {"a straddling character counts", {{"ABC", "\xB0\xA1xy"}}, {{"A", 0, "", 2}, {"A", 1, "\xB0\xA1", 3}}},
      {"one byte short for the last piece",
       {{"ABCD", "abcd"}},
       {{"A", 1, "a"}, {"BCD", 0, "", 3}, {"BCD", 0, ""}}},
  };
  for (const Walk& walk : walks) RunWalk(walk);
}

// Unlike a buffer that is merely too small, a null text, a null buffer or a size of 0 leaves the
// translation under way.
TEST(Translate, BadArgumentsChangeNothing) {
  HMCStringDict dict;
  LoadPairs(dict, {{"ABC", "abc"}});
  char out[8] = "keep";
  ASSERT_EQ(dict.TranslatePieceA("A", out, sizeof out), 1);
  // Kept as addresses: EXPECT_EQ on these pointers compares where they point, not the text there.
  const char* key = dict.CursorKey;
  const char* value = dict.CursorValue;
  // The successful call above overwrote the buffer, so the marker is put back with its terminator.
  std::memcpy(out, "keep", 5);
  EXPECT_EQ(dict.TranslatePieceA(nullptr, out, sizeof out), 0);
  EXPECT_EQ(dict.TranslatePieceA("B", nullptr, sizeof out), 0);
  EXPECT_EQ(dict.TranslatePieceA("B", out, 0), 0);
  EXPECT_STREQ(out, "keep");
  EXPECT_EQ(dict.CursorKey, key);
  EXPECT_EQ(dict.CursorValue, value);
  // The translation goes on where it was.
  EXPECT_EQ(dict.TranslatePieceA("BC", out, sizeof out), 2);
  EXPECT_STREQ(out, "bc");
}

TEST(Translate, NeverWritesIntoTheDictionary) {
  HMCStringDict dict;
  LoadPairs(dict, {{"ABCD", "abcd"}});
  // Copied by length, so that zero bytes inside the block are compared too.
  const std::string before(dict.Text, dict.TextSize);
  // A writable array, so trimming in place would show up as a changed text.
  char text[] = "  AB  ";
  char out[8];
  EXPECT_EQ(dict.TranslatePieceA(text, out, sizeof out), 1);
  EXPECT_STREQ(text, "  AB  ") << "the caller's text is not trimmed in place";
  EXPECT_EQ(std::string(dict.Text, dict.TextSize), before);
}

// Every operation that releases or moves the text block ends a translation under way, so that the
// cursors never point into freed memory (the sanitizer build checks the step after it).
TEST(Translate, ReleasingOrMovingTheTextEndsTheTranslation) {
  TempDir dir;
  const std::string image = dir.file("image.bin");
  WriteWholeFile(image, SharedStringsImage());
  const std::string textFile = dir.file("dict.txt");
  WriteWholeFile(textFile, EntryText(0, "ABCD", "abcd"));
  // Some of these lambdas hold dir, image and textFile by reference, so they may run only while
  // those locals live.
  const std::vector<std::pair<const char*, std::function<void(HMCStringDict&)>>> operations = {
      {"add that grows the text block",
       [](HMCStringDict& d) { d.AddA("Z", std::string(1 << 21, 'z').c_str(), ""); }},
      {"key replacement that grows", [](HMCStringDict& d) { d.SetENGA(0, "ABCDE"); }},
      {"value replacement that grows", [](HMCStringDict& d) { d.SetCHIA(0, "abcde"); }},
      {"remark replacement that grows", [](HMCStringDict& d) { d.SetRemark00A(0, "remark"); }},
      {"text load from memory",
       [](HMCStringDict& d) { d.LoadFromTXTBufferA(EntryText(0, "X", "x").c_str()); }},
      {"text load from a file", [&](HMCStringDict& d) { d.LoadFromTXTFileA(textFile.c_str()); }},
      {"reload", [&](HMCStringDict& d) { d.ReloadFromTXTFileA(); }},
      {"binary load", [&](HMCStringDict& d) { d.LoadFromBINFileA(image.c_str()); }},
      {"failed binary load", [&](HMCStringDict& d) { d.LoadFromBINFileA(dir.file("missing").c_str()); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    HMCStringDict dict;
    // A fresh dictionary for each operation, loaded from the file because the reload operation
    // passes no path.
    ASSERT_EQ(dict.LoadFromTXTFileA(textFile.c_str()), 1);
    char out[16];
    ASSERT_EQ(dict.TranslatePieceA("A", out, sizeof out), 1);
    operation(dict);
    // SharedEmpty in both cursors is the idle state; the addresses are compared, not the contents.
    EXPECT_EQ(dict.CursorKey, HMCStringDict::SharedEmpty);
    EXPECT_EQ(dict.CursorValue, HMCStringDict::SharedEmpty);
    // Idle again: B is tried as a new start, and no key begins with it.
    EXPECT_EQ(dict.TranslatePieceA("B", out, sizeof out), 0);
  }

  // A replacement that fits in place leaves the block, and the translation, where they are.
  HMCStringDict dict;
  ASSERT_EQ(dict.LoadFromTXTFileA(textFile.c_str()), 1);
  char out[16];
  ASSERT_EQ(dict.TranslatePieceA("A", out, sizeof out), 1);
  EXPECT_EQ(dict.SetCHIA(0, "xyz"), 1);
  EXPECT_EQ(dict.TranslatePieceA("B", out, sizeof out), 1);
  // "A" used up one byte of the old value, so the cursor stands at offset 1. The new value "xyz"
  // was written over "abcd" in the same place, and offset 1 now reads "y".
  EXPECT_STREQ(out, "y");
}

}  // namespace
