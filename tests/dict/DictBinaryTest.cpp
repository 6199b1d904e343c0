/*
 * Loads binary images into HMCStringDict and checks the result. An image is an eight-byte header
 * with version and entry count, then 24 bytes per entry, then a text block that the entries point
 * into by offset and length. The fixture writes an image to a temporary file and loads it; the
 * tests then read the dictionary's public fields and search it. A malformed image must leave the
 * dictionary empty, whereas a refused text load keeps the old contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"
#include "dict/DictBinaryFixtures.h"
#include "dict/DictTextFixtures.h"
#include "dict/HMCStringDict.h"

namespace {

class BinaryLoad : public ::testing::Test {
 protected:
  // Writes the image to a file and loads it into dict.
  int Load(const std::string& image) {
    WriteWholeFile(path, image);
    return dict.LoadFromBINFileA(path.c_str());
  }
  // A failed binary load has to drop earlier contents too, so tests first load an entry "old" and
  // this looks for it. The searches must also cope with a null entry array.
  void ExpectEmpty() {
    EXPECT_EQ(dict.Count, 0u);
    EXPECT_EQ(dict.Entries, nullptr);
    EXPECT_EQ(dict.Text, nullptr);
    EXPECT_EQ(dict.TextSize, 0u);
    EXPECT_EQ(dict.TextCapacity, 0u);
    EXPECT_EQ(dict.TextUsed, 0u);
    EXPECT_EQ(dict.EntryCapacity, 0u);
    EXPECT_EQ(dict.FindA("ab"), nullptr);
    EXPECT_EQ(dict.FindA("old"), nullptr);
  }
  // Members are initialised in the order they are declared, and path is built from dir, so dir has
  // to come first.
  TempDir dir;
  const std::string path = dir.file("image.bin");
  HMCStringDict dict;
};

TEST_F(BinaryLoad, SharedStringsAreTakenAsStored) {
  const std::string image = SharedStringsImage();
  ASSERT_EQ(Load(image), 2);
  ASSERT_EQ(dict.Count, 2u);
  EXPECT_EQ(dict.EntryCapacity, 2u);
  EXPECT_EQ(dict.Entries, dict.EntryBlock);
  EXPECT_EQ(Eng(dict.Entries[0]), "ab");
  EXPECT_EQ(Chi(dict.Entries[0]), "cd");
  EXPECT_EQ(Remark(dict.Entries[0]), "x");
  EXPECT_EQ(Eng(dict.Entries[1]), "cd");
  EXPECT_EQ(Chi(dict.Entries[1]), "ab");
  // The pointers are equal, not just the text: the image stores "ab" once, as key of entry 0 and
  // value of entry 1.
  EXPECT_EQ(dict.Entries[0].ENG, dict.Entries[1].CHI);
  EXPECT_EQ(dict.Entries[0].Remark00, dict.Entries[1].Remark00);
  // Sizes count the whole file; the block holds the text block and zeros behind it.
  EXPECT_EQ(image.size(), 8u + 2 * 24 + 8);
  EXPECT_EQ(dict.TextSize, image.size());
  EXPECT_EQ(dict.TextCapacity, image.size());
  EXPECT_EQ(dict.TextUsed, image.size());
  EXPECT_EQ(std::string(dict.Text, 8), std::string("ab\0cd\0x\0", 8));
  EXPECT_EQ(std::string(dict.Text + 8, image.size() + 4 - 8), std::string(image.size() + 4 - 8, '\0'));
  EXPECT_STREQ(dict.FilePath, path.c_str());
  EXPECT_EQ(Chi(*dict.FindA("cd")), "ab");
}

TEST_F(BinaryLoad, SharedStringsAreNeverOverwrittenInPlace) {
  ASSERT_EQ(Load(SharedStringsImage()), 2);
  // Shorter texts would be written in place, over the string the other entry also uses.
  EXPECT_EQ(dict.SetRemark00A(0, ""), 1);
  // Written in place, this value would also turn the key of entry 0 from "ab" into "a".
  EXPECT_EQ(dict.SetCHIA(1, "a"), 1);
  EXPECT_EQ(Remark(dict.Entries[0]), "");
  EXPECT_EQ(Chi(dict.Entries[1]), "a");
  EXPECT_EQ(Remark(dict.Entries[1]), "x");
  EXPECT_EQ(Eng(dict.Entries[0]), "ab");
  EXPECT_EQ(dict.Entries[0].ENG[2], '\0');
  // Text appended by edits is the entry's own: there a shorter text goes in place again.
  const uint32_t used = dict.TextUsed;
  EXPECT_EQ(dict.SetCHIA(1, ""), 1);
  EXPECT_EQ(dict.TextUsed, used);
}

TEST_F(BinaryLoad, EmptyImageAndWrongVersion) {
  EXPECT_EQ(Load(BinaryImage({}, "")), 0);
  EXPECT_EQ(dict.Count, 0u);
  // A valid image without entries returns 0 just like a failure. TextSize tells them apart: 8
  // bytes of header here, 0 after a failed load.
  EXPECT_EQ(dict.TextSize, 8u);
  EXPECT_EQ(dict.FindA(""), nullptr);
  EXPECT_EQ(dict.FindByNumberA(0), nullptr);

  ASSERT_EQ(dict.LoadFromTXTBufferA(EntryText(0, "old", "v").c_str()), 1);
  std::string versionTwo = SharedStringsImage();
  versionTwo[0] = 2;
  EXPECT_EQ(Load(versionTwo), 0);
  ExpectEmpty();
  EXPECT_STREQ(dict.FilePath, path.c_str()) << "the path of the failed load";
}

TEST_F(BinaryLoad, MalformedImagesLeaveTheDictionaryEmpty) {
  const std::string text("ab\0cd\0x\0", 8);
  struct Case {
    const char* name;
    std::string image;
  };
  // The text is 8 bytes long. 24 x 0x0AAAAAAB is 2^32 + 8, so a 32-bit product would match the 8
  // bytes behind the header. Offset 3 plus length 0xFFFFFFFF wraps to 2, where a zero does stand.
  // Offset 8 with length 0 fails because its terminating zero would lie behind the text.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"shorter than its header", std::string("\x01\x00\x00\x00\x00\x00", 6)},
      {"entry array cut short", BinaryImage({{0, 3, 6, 2, 2, 1}}, "", 1, 2)},
      {"24 x N wraps to 8 in 32 bits", BinaryImage({}, std::string(8, '\0'), 1, 0x0AAAAAAB)},
      {"N far beyond the file", BinaryImage({}, text, 1, 0xFFFFFFFF)},
      {"offset past the end", BinaryImage({{0, 3, 100, 2, 2, 1}}, text)},
      {"offset at the very end", BinaryImage({{0, 3, 8, 2, 2, 0}}, text)},
      {"length past the end", BinaryImage({{0, 3, 6, 2, 2, 5}}, text)},
      {"length wraps in 32 bits", BinaryImage({{0, 3, 6, 2, 0xFFFFFFFF, 1}}, text)},
      {"no zero where the length ends", BinaryImage({{0, 3, 6, 1, 2, 1}}, text)},
      {"last string without its zero", BinaryImage({{0, 0, 0, 2, 2, 2}}, "ab")},
      {"second entry bad", BinaryImage({{0, 3, 6, 2, 2, 1}, {3, 0, 9, 2, 2, 1}}, text)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before has emptied the dictionary, so it is filled again; otherwise a load that
    // clears nothing would pass.
    ASSERT_EQ(dict.LoadFromTXTBufferA(EntryText(0, "old", "v").c_str()), 1);
    EXPECT_EQ(Load(c.image), 0);
    ExpectEmpty();
  }
  ASSERT_EQ(dict.LoadFromTXTBufferA(EntryText(0, "old", "v").c_str()), 1);
  EXPECT_EQ(dict.LoadFromBINFileA(dir.file("missing").c_str()), 0);
  ExpectEmpty();
  EXPECT_EQ(dict.LoadFromBINFileA(nullptr), 0);
}

TEST_F(BinaryLoad, ImageBeyond4GiBIsRefused) {
  const std::string image = SharedStringsImage();
  ASSERT_EQ(Load(image), 2);
  // 4 GiB + N bytes, sparse: the low 32 bits of its size are exactly the valid image in front.
  std::error_code error;
  std::filesystem::resize_file(path, (uint64_t{1} << 32) + image.size(), error);
  // A file system that cannot hold such a file says nothing about the loader, so the test is
  // skipped.
  if (error) GTEST_SKIP() << "no 4 GiB sparse file here: " << error.message();
  EXPECT_EQ(dict.LoadFromBINFileA(path.c_str()), 0);
  ExpectEmpty();
}

TEST_F(BinaryLoad, NameWithoutSeparatorIsTakenFromTheCurrentDirectory) {
  WriteWholeFile(path, SharedStringsImage());
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // A failing ASSERT would leave the test before the process-wide current directory is put back;
  // EXPECT goes on.
  EXPECT_EQ(dict.LoadFromBINFileA("image.bin"), 2);
  std::filesystem::current_path(previous);
  EXPECT_STREQ(dict.FilePath, path.c_str());
}

TEST_F(BinaryLoad, FirstEditAfterALoadGrowsBothBlocks) {
  ASSERT_EQ(Load(SharedStringsImage()), 2);
  const uint32_t size = dict.TextCapacity;
  ASSERT_NE(dict.AddA("zz", "v", "r"), nullptr);
  EXPECT_EQ(dict.EntryCapacity, 2u + 10000u);
  EXPECT_EQ(dict.TextCapacity, size + 4 + 1048588);
  // The load set TextUsed to the file size of 64, so the new key starts there and not right behind
  // the 8 bytes of text.
  EXPECT_EQ(dict.FindA("zz")->ENG - dict.Text, size);
  EXPECT_EQ(Chi(*dict.FindA("ab")), "cd");
}

TEST_F(BinaryLoad, FindByNumberReadsTheFirstFourBytesUnsigned) {
  // Keys 01 00 00 00, 02 00 00 00, 10 00 00 00 and 00 00 00 80, in ascending order of their number.
  const std::string text("\x01\0\0\0\0\x02\0\0\0\0\x10\0\0\0\0\0\0\0\x80\0v\0", 22);
  // The keys ascend by number, not by bytes: the last one, 0x80000000, begins with a zero byte,
  // and as a signed number it would be negative and sort first.
  ASSERT_EQ(
      Load(BinaryImage(
          {{0, 20, 20, 4, 1, 1}, {5, 20, 20, 4, 1, 1}, {10, 20, 20, 4, 1, 1}, {15, 20, 20, 4, 1, 1}}, text)),
      4);
  EXPECT_EQ(dict.FindByNumberA(2), &dict.Entries[1]);
  EXPECT_EQ(dict.FindByNumberA(1), &dict.Entries[0]);
  EXPECT_EQ(dict.FindByNumberA(0x10), &dict.Entries[2]);
  EXPECT_EQ(dict.FindByNumberA(0x80000000u), &dict.Entries[3]);
  EXPECT_EQ(dict.FindByNumberA(3), nullptr);
  EXPECT_EQ(dict.FindByNumberA(0), nullptr);
  EXPECT_EQ(dict.FindByNumberA(0xFFFFFFFFu), nullptr);
}

TEST_F(BinaryLoad, FindByNumberNeverReadsPastAShortKey) {
  // The key "a" is followed by other bytes of the text block; they are not part of its number.
  ASSERT_EQ(Load(BinaryImage({{0, 2, 2, 1, 2, 2}}, std::string("a\0XY\0", 5))), 1);
  EXPECT_EQ(dict.FindByNumberA(0x61), &dict.Entries[0]);
  // Four bytes read from the start of the key are 61 00 58 59, lowest byte first 0x59580061. The
  // key length of 1 must cut that down to 0x61.
  EXPECT_EQ(dict.FindByNumberA(0x59580061), nullptr);

  // A blank entry's key is the shared one-byte empty string: it reads as 0.
  HMCStringDict blanks;
  blanks.InsertBlankA(0);
  EXPECT_EQ(blanks.FindByNumberA(0), &blanks.Entries[0]);
  EXPECT_EQ(blanks.FindByNumberA(1), nullptr);

  HMCStringDict fresh;
  EXPECT_EQ(fresh.FindByNumberA(0), nullptr);
}

}  // namespace
