#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/PreviewSheet.h"
#include "fontbuild/BuildFixture.h"
#include "fontbuild/CodeMaps.h"

namespace {

TEST(PreviewSheet, SampleCharactersAreShownByTheCellsTheBuildDrawsThemInto) {
  const CodeMaps* maps = CodeMaps::Carried();
  ASSERT_NE(maps, nullptr);
  // Slot 607 holds code 0x889F, which the code map gives 0x8184 (亞) and the variant map turns into 亚.
  struct Case {
    std::string textUtf8;
    SampleCell::Kind kind;
    uint32_t index;
  };
  const std::vector<Case> cases = {
      {"亚", SampleCell::Kind::kCodeSlot, 607},
      {"亞", SampleCell::Kind::kCodeSlot, 607},  // the traditional form, by its simplified one's cell
      {"　", SampleCell::Kind::kCodeSlot, 0},    // 0xA1A1, mapped from slot 0's 0x8140
      {" ", SampleCell::Kind::kHalfWidth, 0},
      {"A", SampleCell::Kind::kHalfWidth, 0x21},
      {"~", SampleCell::Kind::kHalfWidth, 0x5E},
      {"\x7F", SampleCell::Kind::kMissing, 0},
      {"\t", SampleCell::Kind::kMissing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textUtf8);
    const auto cells = LocateSample(maps, Utf8ToGbk(c.textUtf8));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].kind, c.kind);
    if (c.kind != SampleCell::Kind::kMissing) {
      EXPECT_EQ(cells[0].index, c.index);
    }
  }
  EXPECT_EQ(maps->MappedSlots().size(), 4893u) << "the slots a build redraws";
  // Without maps no character has a cell of its own; the half-width cells need none.
  const auto bare = LocateSample(nullptr, Utf8ToGbk("亚A"));
  ASSERT_EQ(bare.size(), 2u);
  EXPECT_EQ(bare[0].kind, SampleCell::Kind::kMissing);
  EXPECT_EQ(bare[1].kind, SampleCell::Kind::kHalfWidth);
}

TEST(PreviewSheet, ThePictureHasARowPerTableAndFileAndALineForTheSample) {
  const std::string carried = std::string(CarriedData(kFontFileResource));
  const std::vector<uint8_t> file(carried.begin(), carried.end());
  PreviewSheet sheet;
  sheet.after = &file;
  sheet.slots = {607, 700};
  std::vector<uint8_t> single;
  ASSERT_EQ(EncodePreviewSheet(sheet, &single), "");
  sheet.before = &file;
  sheet.sample = LocateSample(CodeMaps::Carried(), Utf8ToGbk("亚A"));
  std::vector<uint8_t> both;
  ASSERT_EQ(EncodePreviewSheet(sheet, &both), "");
  auto height = [](const std::vector<uint8_t>& png) {
    return uint32_t{png[20]} << 24 | uint32_t{png[21]} << 16 | uint32_t{png[22]} << 8 | png[23];
  };
  // A before row and a sample line in each table: one more row of each table's cells.
  EXPECT_EQ(height(both) - height(single), 20u + 24 + 64 + 3 * 6 + 20 + 24 + 64 + 3 * 6);
  sheet.slots = {7832};
  EXPECT_NE(EncodePreviewSheet(sheet, &both), "");
}

// A long sample goes on over more lines, each at most 20 cells of the 64-px table wide.
TEST(PreviewSheet, ALongSampleIsWrappedAtTwentyCells) {
  const std::string_view carried = CarriedData(kFontFileResource);
  const std::vector<uint8_t> file(carried.begin(), carried.end());
  auto size = [](const std::vector<uint8_t>& png, size_t at) {
    return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 | png[at + 3];
  };
  auto picture = [&](const std::string& sampleUtf8) {
    PreviewSheet sheet;
    sheet.after = &file;
    sheet.sample = LocateSample(CodeMaps::Carried(), Utf8ToGbk(sampleUtf8));
    std::vector<uint8_t> png;
    EXPECT_EQ(EncodePreviewSheet(sheet, &png), "");
    return std::pair{size(png, 16), size(png, 20)};
  };
  std::string twenty, fortyHalves;
  for (int i = 0; i < 20; ++i) twenty += "亚";
  for (int i = 0; i < 40; ++i) fortyHalves += "A";
  const auto [oneLineWidth, oneLineHeight] = picture(twenty);
  EXPECT_EQ(oneLineWidth, 20u * 64 + 2 * 6);
  EXPECT_EQ(picture(fortyHalves), std::pair(oneLineWidth, oneLineHeight)) << "two halves a cell";
  const uint32_t lineHeights = 20 + 24 + 64 + 3 * 6;
  EXPECT_EQ(picture(twenty + "亚"), std::pair(oneLineWidth, oneLineHeight + lineHeights));
  EXPECT_EQ(picture(fortyHalves + "A"), std::pair(oneLineWidth, oneLineHeight + lineHeights));
  EXPECT_EQ(picture(twenty + twenty.substr(0, twenty.size() - 3) + "AAA"),
            std::pair(oneLineWidth, oneLineHeight + 2 * lineHeights)) << "19 cells and three halves do not fit 20";
  std::string longest;
  for (int i = 0; i < 200; ++i) longest += "亚";
  EXPECT_EQ(picture(longest), std::pair(oneLineWidth, oneLineHeight + 9 * lineHeights));
}

}  // namespace
