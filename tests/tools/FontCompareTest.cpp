/*
 * Checks the comparison of two font files, from the characters their slots draw to the report
 * text. Each slot's code goes through the code map and then the variant map to give the drawn
 * character. The comparison takes that list together with each platform's GBK decoding, and
 * excuses a differing cell only where the two platforms decode its character differently.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FontCompare.h"
#include "dict/DictTextFixtures.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontFileLayout.h"

namespace {

using fontfile::kGlyphTables;

// Codes are stored low byte first, two bytes to a slot; a code above 0xFFFF would lose its upper
// bits.
void SetSlotCode(std::vector<uint8_t>& file, uint32_t slot, uint32_t code) {
  file[fontfile::kCodeTableOffset + 2 * slot] = static_cast<uint8_t>(code & 0xFF);
  file[fontfile::kCodeTableOffset + 2 * slot + 1] = static_cast<uint8_t>(code >> 8);
}

TEST(FontCompare, DrawnCharactersFollowBothMaps) {
  std::vector<uint8_t> file(fontfile::kFileSize, 0);
  SetSlotCode(file, 0, 0x8140);
  SetSlotCode(file, 1, 0x889F);
  SetSlotCode(file, 2, 0x8141);
  SetSlotCode(file, 3, 0x8142);
  // Slot 1 needs both maps: 0x889F becomes 0x8184 here, and the variant map turns that into
  // 0xD1C7. A result of 0 stands for a slot that draws no mapped character.
  const std::string codeMap = kHeaderText + EntryText(0, "\x81\x40", "\xA1\xA1") +
                              EntryText(1, "\x88\x9F", "\x81\x84") +
                              EntryText(2, "\x81\x41", "!!!No_Change!!!") + kTrailerText;
  const std::string variantMap = kHeaderText + EntryText(0, "\x81\x84", "\xD1\xC7") +
                                 EntryText(1, "\xA1\xA1", "\xA1\xA1") + kTrailerText;
  const std::unique_ptr<const CodeMaps> maps = CodeMaps::Load(file, codeMap, variantMap);
  ASSERT_NE(maps, nullptr);
  const std::vector<uint32_t> drawn = DrawnCharacters(*maps);
  ASSERT_EQ(drawn.size(), fontfile::kCodeCount);
  EXPECT_EQ(drawn[0], 0xA1A1u);
  EXPECT_EQ(drawn[1], 0xD1C7u) << "the variant's form";
  EXPECT_EQ(drawn[2], 0u) << "no change, in any letter case";
  EXPECT_EQ(drawn[3], 0u) << "not in the code map";
}

TEST(FontCompare, DifferencesByTableAndCodeWithSharedCharactersUnexcused) {
  std::vector<uint8_t> first(fontfile::kFileSize, 0);
  SetSlotCode(first, 5, 0x8145);
  SetSlotCode(first, 6, 0x8146);
  std::vector<uint8_t> second = first;
  std::vector<uint32_t> drawn(fontfile::kCodeCount, 0);
  drawn[5] = 0xB0A1;  // decoded alike on both platforms
  drawn[6] = 0xA140;  // a private-use position only one platform decodes
  const GbkDecoding firstDecoding = ParseGbkDecoding("B0A1 554A\r\n");
  const GbkDecoding secondDecoding = ParseGbkDecoding("B0A1 554A\r\nA140 E4C6\r\n");

  const FontComparison same = CompareFontFiles(first, second, drawn, firstDecoding, secondDecoding);
  EXPECT_TRUE(same.problem.empty());
  EXPECT_EQ(same.comparedCells, 3 * fontfile::kCellsPerTable);
  EXPECT_TRUE(same.differences.empty());

  // The edits go to tables 2, 3 and 1, but the differences are expected in table order. Slot 5 is
  // not excused because both decodings give U+554A; slot 6 is, because only the second decoding
  // knows 0xA140. A half-width cell has no code slot, hence -1.
  second[fontfile::CodeCellOffset(kGlyphTables[1], 5) + 3] ^= 0x11;
  second[fontfile::CodeCellOffset(kGlyphTables[2], 6)] ^= 0x01;
  second[kGlyphTables[0].tableOffset + 7] ^= 0x01;  // half-width cell 0 of table 1
  const FontComparison differing = CompareFontFiles(first, second, drawn, firstDecoding, secondDecoding);
  ASSERT_EQ(differing.differences.size(), 3u);
  EXPECT_EQ(differing.differences[0].kind, 1);
  EXPECT_EQ(differing.differences[0].slot, -1);
  EXPECT_FALSE(differing.differences[0].excused) << "the pass never touches half-width cells";
  EXPECT_EQ(differing.differences[1].kind, 2);
  EXPECT_EQ(differing.differences[1].gameCode, 0x8145u);
  EXPECT_FALSE(differing.differences[1].excused);
  EXPECT_EQ(differing.differences[2].kind, 3);
  EXPECT_TRUE(differing.differences[2].excused);
  EXPECT_EQ(differing.UnexcusedCount(), 2u);

  const std::string text = DescribeComparison(differing, firstDecoding, secondDecoding);
  EXPECT_NE(text.find("table 2 (24 px) code 0x8145 slot 5 character 0xB0A1 U+554A: 1 byte differs\n"),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find("table 3 (64 px) code 0x8146 slot 6 character 0xA140 none (decoded as U+E4C6 on the other "
                "platform): 1 byte differs, excused\n"),
      std::string::npos)
      << text;

  // This byte belongs to the code table, outside the glyph cells, so it is reported by a flag of
  // its own and not as a cell difference.
  second[fontfile::kCodeTableOffset] ^= 0x01;
  EXPECT_TRUE(CompareFontFiles(first, second, drawn, firstDecoding, secondDecoding).restDiffers);
  // Files of unequal length cannot be matched cell by cell, so the comparison must report a
  // problem.
  second.pop_back();
  EXPECT_FALSE(CompareFontFiles(first, second, drawn, firstDecoding, secondDecoding).problem.empty());
}

}  // namespace
