/*
 * Checks how CodeMaps turns a slot of the font file's code table into the character it shows, and
 * finds the slot again from a character. A slot's code is looked up in the code map, and the
 * result is exchanged for its variant if the variant map has one. The carried data is tested with
 * known slots and against the pass's own CharacterForSlot; small handmade maps then cover the
 * special cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dict/DictTextFixtures.h"
#include "dict/HMCStringDict.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontFileLayout.h"

namespace {

// Stores the code low byte first, two bytes per slot: 0x8141 in slot 1 puts 0x41 at table offset 2
// and 0x81 at offset 3. The file must already reach that far.
void SetSlotCode(std::vector<uint8_t>& file, uint32_t slot, uint32_t code) {
  file[fontfile::kCodeTableOffset + 2 * slot] = static_cast<uint8_t>(code & 0xFF);
  file[fontfile::kCodeTableOffset + 2 * slot + 1] = static_cast<uint8_t>(code >> 8);
}

TEST(CodeMaps, TheCarriedMapsGiveTheWorkedExamples) {
  const CodeMaps* maps = CodeMaps::Carried();
  ASSERT_NE(maps, nullptr);
  EXPECT_EQ(maps, CodeMaps::Carried()) << "loaded once";
  EXPECT_EQ(maps->CharacterForSlot(0), 0xA1A1u);    // 0x8140
  EXPECT_EQ(maps->CharacterForSlot(607), 0xD1C7u);  // 0x889F → 0x8184 (亞) → its variant 亚
  // kCodeCount is one past the last slot, and such a slot gives 0 like an unmapped one.
  EXPECT_EQ(maps->CharacterForSlot(fontfile::kCodeCount), 0u);
  EXPECT_EQ(maps->MappedSlots().size(), 4893u);
  EXPECT_EQ(maps->SlotShowing(0xD1C7), 607u);
  EXPECT_EQ(maps->SlotShowing(0x8184), 607u) << "亞 is shown by the cell of 亚";
}

// The read-only maps and the pass, which writes variants into its own copy of the code map as it goes,
// agree slot for slot on the carried data, the repeated code at slot 439 included.
TEST(CodeMaps, AgreeWithThePassOverItsOwnCopyOfTheMaps) {
  const std::string_view font = CarriedData(kFontFileResource);
  ASSERT_GE(font.size(), fontfile::kFileSize);
  HMCStringDict codeMap, variantMap;
  ASSERT_GT(codeMap.LoadFromTXTBufferA(std::string(CarriedData(kCodeMapResource)).c_str()), 0);
  ASSERT_GT(variantMap.LoadFromTXTBufferA(std::string(CarriedData(kVariantMapResource)).c_str()), 0);
  const auto* table = reinterpret_cast<const uint8_t*>(font.data()) + fontfile::kCodeTableOffset;
  const CodeMaps& maps = *CodeMaps::Carried();
  // The slots must be taken in ascending order, since the pass changes codeMap on the way and a
  // repeated code depends on what was written before it.
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    ASSERT_EQ(CharacterForSlot(table, slot, codeMap, variantMap), maps.CharacterForSlot(slot))
        << "slot " << slot;
  }
  // Looks for the earlier slot that holds the same two bytes as slot 439.
  uint32_t first = 0;
  while (first < 439 && std::memcmp(table + 2 * first, table + 2 * 439, 2) != 0) ++first;
  ASSERT_LT(first, 439u) << "0x814D is in the table twice";
  EXPECT_NE(maps.CharacterForSlot(439), 0u);
  EXPECT_EQ(maps.CharacterForSlot(439), maps.CharacterForSlot(first));
}

// One variant step is taken per slot. Slot 1 goes from 0x8141 to 0xB0A2 and on to 0xB0A3, which
// replaces the map's entry; slot 2 has the same code, so it starts at 0xB0A3 and ends at 0xB0A4.
TEST(CodeMaps, SmallMapsFollowThePassRuleSlotBySlot) {
  // Just long enough for the code table. Slots from 5 on keep code 0, which the map doesn't have.
  std::vector<uint8_t> file(fontfile::kCodeTableOffset + 2 * fontfile::kCodeCount, 0);
  SetSlotCode(file, 0, 0x8140);
  SetSlotCode(file, 1, 0x8141);  // mapped to a variant that has a variant of its own
  SetSlotCode(file, 2, 0x8141);  // the same code again: the pass finds the variant it wrote
  SetSlotCode(file, 3, 0x8142);  // no change
  SetSlotCode(file, 4, 0x8143);  // a single-byte value: no variant is looked up
  const std::string codeMap =
      kHeaderText + EntryText(0, "\x81\x40", "\xB0\xA1") + EntryText(1, "\x81\x41", "\xB0\xA2") +
      EntryText(2, "\x81\x42", "!!!NO_CHANGE!!!") + EntryText(3, "\x81\x43", "A") + kTrailerText;
  const std::string variantMap = kHeaderText + EntryText(0, "\xB0\xA2", "\xB0\xA3") +
                                 EntryText(1, "\xB0\xA3", "\xB0\xA4") + EntryText(2, "\xB0\xA5", "\xB0\xA1") +
                                 kTrailerText;
  const std::unique_ptr<const CodeMaps> maps = CodeMaps::Load(file, codeMap, variantMap);
  ASSERT_NE(maps, nullptr);
  EXPECT_EQ(maps->CharacterForSlot(0), 0xB0A1u);
  EXPECT_EQ(maps->CharacterForSlot(1), 0xB0A3u);
  EXPECT_EQ(maps->CharacterForSlot(2), 0xB0A4u);
  EXPECT_EQ(maps->CharacterForSlot(3), 0u);
  EXPECT_EQ(maps->CharacterForSlot(4), uint32_t{'A'});
  EXPECT_EQ(maps->CharacterForSlot(5), 0u) << "a code the map does not have";
  EXPECT_EQ(maps->MappedSlots(), (std::vector<uint32_t>{0, 1, 2, 4}));
  // Sorted by character value, not by slot: 'A' comes first although it belongs to slot 4.
  EXPECT_EQ(maps->Characters(), (std::vector<uint32_t>{'A', 0xB0A1, 0xB0A3, 0xB0A4}));

  EXPECT_EQ(maps->SlotShowing(0xB0A3), 1u);
  // No slot gives 0xB0A5 itself, but its variant 0xB0A1 is in slot 0.
  EXPECT_EQ(maps->SlotShowing(0xB0A5), 0u) << "by the cell of its variant";
  EXPECT_EQ(maps->SlotShowing(0xB0A6), std::nullopt);
  EXPECT_EQ(maps->SlotShowing('A'), std::nullopt) << "a single byte is no double-byte character";
  EXPECT_EQ(maps->SlotShowing(0x123456), std::nullopt);

  EXPECT_EQ(CodeMaps::Load(std::vector<uint8_t>(file.begin(), file.end() - 1), codeMap, variantMap), nullptr)
      << "too short for the code table";
  EXPECT_EQ(CodeMaps::Load(file, "", variantMap), nullptr) << "no code map";
}

}  // namespace
