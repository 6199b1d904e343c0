/*
 * Checks the font file and the two code maps embedded in the test program, then the generator that
 * makes them. Each asset arrives whole as a string from ResourceBytes; small helpers turn it into
 * codes or key and value pairs, and the tests pin counts, order and some known entries. The
 * generator is run as a separate process writing to a temporary folder, and is judged by its exit
 * code and the files it leaves.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "TempDir.h"
#include "assets/AssetResources.h"
#include "dict/HMCStringDict.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/TextCodes.h"

namespace {

using fontfile::kGlyphTables;

// Joins two bytes into a number, first byte high: 0x81 then 0x40 gives 0x8140. The casts keep
// bytes from 0x80 up from turning negative where char is signed.
uint16_t Code(const char* bytes) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                               static_cast<unsigned char>(bytes[1]));
}

// The font stores its codes low byte first, the reverse of what Code reads. The font must reach
// past the last slot, as each slot is indexed directly.
std::vector<uint16_t> CodeTable(const std::string& font) {
  std::vector<uint16_t> codes;
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    const size_t at = fontfile::kCodeTableOffset + 2 * slot;
    codes.push_back(static_cast<uint16_t>(static_cast<unsigned char>(font[at]) |
                                          static_cast<unsigned char>(font[at + 1]) << 8));
  }
  return codes;
}

bool IsBlank(const std::string& font, uint32_t offset, uint32_t length) {
  return std::all_of(font.begin() + offset, font.begin() + offset + length, [](char b) { return b == 0; });
}

// A loaded map as code → value bytes, in file order; checks that keys are two bytes.
std::vector<std::pair<uint16_t, std::string>> LoadMap(uint32_t id) {
  const std::string text = ResourceBytes(id);
  HMCStringDict dict;
  // EXPECT rather than ASSERT: a fatal assertion returns without a value, which only a void
  // function allows.
  EXPECT_GT(dict.LoadFromTXTBufferA(text.c_str()), 0);
  std::vector<std::pair<uint16_t, std::string>> entries;
  for (uint32_t i = 0; i < dict.Count; ++i) {
    EXPECT_EQ(dict.Entries[i].ENGLen, 2u);
    EXPECT_EQ(dict.Entries[i].Remark00Len, 0u);
    // Copied by its stated length, so the value outlives dict and may hold zero bytes.
    entries.emplace_back(Code(dict.Entries[i].ENG), std::string(dict.Entries[i].CHI, dict.Entries[i].CHILen));
  }
  return entries;
}

// For a character that GBK writes in two bytes; Code reads no further than those.
uint16_t GbkOf(const char* utf8) {
  return Code(Utf8ToGbk(utf8).c_str());
}

TEST(FontAsset, CodeTableHasTheGameFilesShape) {
  const std::string font = ResourceBytes(kFontFileResource);
  ASSERT_EQ(font.size(), fontfile::kFileSize);
  EXPECT_EQ(font.substr(0, 4), std::string("\x98\x1E\x00\x00", 4));
  const std::vector<uint16_t> codes = CodeTable(font);
  EXPECT_EQ(codes[0], 0x8140);
  EXPECT_EQ(codes[13], 0x814D);
  EXPECT_EQ(codes[439], 0x814D);
  EXPECT_EQ(codes[607], 0x889F);
  EXPECT_EQ(codes.back(), 0xFC4B);
  for (uint32_t slot = 1; slot < codes.size(); ++slot) {
    // Slot 439 holds 0x814D again, below the code in slot 438, so the rising order breaks there;
    // the check after the loop compares 438 with 440 across the gap.
    if (slot == 439 || slot == 440) continue;  // the repeat and the code after it
    EXPECT_LT(codes[slot - 1], codes[slot]) << slot;
  }
  EXPECT_LT(codes[438], codes[440]);
  EXPECT_EQ(std::set<uint16_t>(codes.begin(), codes.end()).size(), 7831u);
  for (const uint16_t code : codes) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) << code;
    EXPECT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << code;
    // 0xF040 passes both range checks above, so this block has to be ruled out separately.
    EXPECT_FALSE(code >= 0xF040 && code <= 0xF9FC) << code;
  }
}

TEST(FontAsset, GlyphsAreDrawnWhereCharactersAre) {
  const std::string font = ResourceBytes(kFontFileResource);
  ASSERT_EQ(font.size(), fontfile::kFileSize);
  const std::vector<uint16_t> codes = CodeTable(font);
  // A code missing from the table gives the slot count, one past the last slot; a repeated code
  // gives its first slot.
  const auto slotOf = [&](uint16_t code) {
    return static_cast<uint32_t>(std::find(codes.begin(), codes.end(), code) - codes.begin());
  };
  for (const fontfile::GlyphTable& table : kGlyphTables) {
    SCOPED_TRACE(table.kind);
    auto cellBlank = [&](uint32_t slot) {
      return IsBlank(font, fontfile::CodeCellOffset(table, slot), table.cellBytes);
    };
    EXPECT_TRUE(cellBlank(0));                // the ideographic space
    EXPECT_FALSE(cellBlank(607));             // 亜
    EXPECT_FALSE(cellBlank(slotOf(0x82A0)));  // あ
    EXPECT_FALSE(cellBlank(slotOf(0xFC4B)));  // the last character
    EXPECT_TRUE(cellBlank(slotOf(0x9873)));   // a code without a character

    // Half-width cells: "@" above "A" in cell 16, each twice side by side; cells after the 79th blank.
    const uint32_t half = table.cellPixels / 2, quarterBytes = table.rowBytes / 2;
    const uint32_t cell = table.tableOffset + 16 * table.cellBytes;
    // Rows lie one after another, so the first half * rowBytes bytes are the upper half of the
    // cell. Both halves must be drawn, or the row comparison below would pass on an empty cell.
    EXPECT_FALSE(IsBlank(font, cell, half * table.rowBytes));
    EXPECT_FALSE(IsBlank(font, cell + half * table.rowBytes, half * table.rowBytes));
    for (uint32_t row = 0; row < table.cellPixels; ++row) {
      const uint32_t start = cell + row * table.rowBytes;
      EXPECT_EQ(font.substr(start, quarterBytes), font.substr(start + quarterBytes, quarterBytes)) << row;
    }
    // Counted from 0, cell 78 is the 79th; the blank run is cells 79 to 92.
    EXPECT_FALSE(IsBlank(font, table.tableOffset + 78 * table.cellBytes, table.cellBytes));
    EXPECT_TRUE(IsBlank(font, table.tableOffset + 79 * table.cellBytes, 14 * table.cellBytes));
  }
}

TEST(CodeMapAsset, EntriesFollowTheCodeTable) {
  const std::vector<uint16_t> codes = CodeTable(ResourceBytes(kFontFileResource));
  const std::set<uint16_t> inTable(codes.begin(), codes.end());
  const auto map = LoadMap(kCodeMapResource);
  ASSERT_EQ(map.size(), 4904u);
  size_t unchanged = 0;
  for (size_t i = 0; i < map.size(); ++i) {
    const auto& [key, value] = map[i];
    EXPECT_TRUE(inTable.count(key)) << key;
    if (i > 0) {
      // Strictly rising keys also rule out duplicates, so byKey below loses no entry.
      EXPECT_LT(map[i - 1].first, key);
    }
    // The marker is 15 bytes long, so it must be told apart before the two-byte check.
    if (value == "!!!no_change!!!") {
      ++unchanged;
    } else {
      ASSERT_EQ(value.size(), 2u) << key;
      EXPECT_TRUE(GbkCodeToUnicode(Code(value.c_str())).has_value()) << key;
    }
  }
  EXPECT_EQ(unchanged, 12u);
  const std::map<uint16_t, std::string> byKey(map.begin(), map.end());
  EXPECT_EQ(byKey.at(0x8140), "\xA1\xA1");
  // The variant map carries this on: 0x889F becomes 0x8184 here, and 0x8184 becomes 0xD1C7 there.
  EXPECT_EQ(byKey.at(0x889F), "\x81\x84");
}

TEST(VariantMapAsset, EveryPositionOnceAndNothingMapsFurther) {
  const auto map = LoadMap(kVariantMapResource);
  // 126 lead bytes (0x81 to 0xFE) times 190 trail bytes (0x40 to 0xFE without 0x7F) make 23940.
  // Asserted, because the loops index map[i] up to that count.
  ASSERT_EQ(map.size(), 23940u);
  std::map<uint16_t, uint16_t> byKey;
  size_t i = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      ASSERT_EQ(map[i].first, lead << 8 | trail) << i;
      ASSERT_EQ(map[i].second.size(), 2u) << i;
      byKey[map[i].first] = Code(map[i].second.c_str());
      ++i;
    }
  }
  size_t changed = 0;
  for (const auto& [key, value] : byKey) {
    // Each value maps to itself, so one lookup is enough to reach the final form.
    EXPECT_EQ(byKey.at(value), value) << key;
    if (value != key) {
      ++changed;
      // Asked only of changed entries, since an undefined position such as 0xAAA1 stays as it is.
      EXPECT_TRUE(GbkCodeToUnicode(value).has_value()) << key;
    }
  }
  EXPECT_GT(changed, 0u);
  EXPECT_EQ(byKey.at(0x8184), 0xD1C7);            // 亜 → 亚
  EXPECT_EQ(byKey.at(GbkOf("國")), GbkOf("国"));  // traditional → simplified
  EXPECT_EQ(byKey.at(GbkOf("両")), GbkOf("两"));  // shinjitai → traditional → simplified
  EXPECT_EQ(byKey.at(GbkOf("中")), GbkOf("中"));  // already simplified
  EXPECT_EQ(byKey.at(0xAAA1), 0xAAA1);            // undefined position
}

TEST(AssetFiles, DictionaryHeadersComeFromOurWriterWithAFixedTime) {
  for (const uint32_t id : {kCodeMapResource, kVariantMapResource}) {
    const std::string text = ResourceBytes(id);
    // rfind from position 0 can match only at the start, which makes this a prefix test. A header
    // with the current time would make the bytes differ from run to run.
    EXPECT_EQ(
        text.rfind("Hollowmere HMCStringDict::SaveToTXTFileA Ver.0.19 2000-01-01 08:00:00\r\n\r\n\r\n", 0),
        0u);
    // Three line ends (6 bytes), the closing word (17) and its line end (2) make 25.
    EXPECT_EQ(text.substr(text.size() - 25), "\r\n\r\n\r\ntovik_res_All_End\r\n");
  }
}

// The shell parses the arguments, so callers quote their paths. Returns the exit code, or -1 when
// there was no normal exit, which matches none of the codes the tests expect.
int RunGenerator(const std::string& arguments) {
  const std::string command = std::string("'") + VELMORA_ASSETGEN + "' " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AssetGenerator, TwoRunsGiveTheSameBytes) {
  TempDir out;
  ASSERT_EQ(RunGenerator("--out '" + out.path() + "' --opencc '" + VELMORA_OPENCC_TEXT_DIR + "'"), 0);
  for (const char* name : {"/130-F_FONTJ.vlm", "/131-codemap.txt", "/133-variantmap.txt"}) {
    SCOPED_TRACE(name);
    const std::string again = ReadWholeFile(out.path() + name);
    // Without this, two empty reads would compare equal and pass.
    ASSERT_FALSE(again.empty());
    // EXPECT_TRUE on the comparison keeps a mismatch from printing whole files, one of them some
    // 20 MB.
    EXPECT_TRUE(again == ReadWholeFile(std::string(VELMORA_ASSET_DIR) + name));
  }
}

TEST(AssetGenerator, FailsCleanlyWithoutItsInputs) {
  TempDir out;
  // Leaving out --opencc gives 2; a missing folder or an unknown face gives 1. All three runs
  // share one output folder, so the checks at the end cover them together.
  EXPECT_EQ(RunGenerator("--out '" + out.path() + "'"), 2);
  EXPECT_EQ(RunGenerator("--out '" + out.path() + "' --opencc '" + out.path() + "/none'"), 1);
  EXPECT_EQ(RunGenerator("--out '" + out.path() + "' --opencc '" + VELMORA_OPENCC_TEXT_DIR +
                         "' --face 'No Such Face'"),
            1);
  // Nothing that looks finished is left behind.
  EXPECT_FALSE(FileExists(out.file("131-codemap.txt")));
  EXPECT_FALSE(FileExists(out.file("133-variantmap.txt")));
  EXPECT_FALSE(FileExists(out.file("130-F_FONTJ.vlm")));
}

}  // namespace
