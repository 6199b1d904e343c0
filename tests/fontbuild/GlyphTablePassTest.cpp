#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"
#include "fontbuild/BuildFixture.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"

namespace {

using fontfile::kGlyphTables;

// The cell a character gets when drawn on its own with the same operations and placement.
std::vector<uint8_t> ExpectedCell(uint32_t code, const fontfile::GlyphTable& table, int height,
                                  const char* face = "WenQuanYi Micro Hei") {
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, face);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &identity);
  std::vector<uint8_t> bits(size + 4, 0);
  GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &gm, size, bits.data(), &identity);
  DeleteDC(dc);
  DeleteObject(font);
  std::vector<uint8_t> cell(table.cellBytes);
  DrawGlyphIntoCell(cell.data(), table, tm.tmAscent,
                    GlyphBitmap{gm.gmBlackBoxX, gm.gmBlackBoxY, gm.gmptGlyphOrigin.x, gm.gmptGlyphOrigin.y, bits.data(), size});
  return cell;
}

std::vector<uint8_t> CellOf(const std::string& file, const fontfile::GlyphTable& table, uint32_t slot) {
  const auto* start = reinterpret_cast<const uint8_t*>(file.data()) + fontfile::CodeCellOffset(table, slot);
  return std::vector<uint8_t>(start, start + table.cellBytes);
}

TEST(GlyphTablePass, WorkedExampleSlot607DrawsTheVariant) {
  BuildFixture build;
  build.PlaceAssets();
  const std::string original = ReadWholeFile(build.FontPath());
  ASSERT_EQ(original.substr(4 + 2 * 607, 2), "\x9F\x88");

  const int heights[] = {20, 24, 64};
  const uint32_t cellStarts[] = {155668, 1802268, 5316668};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(build.RunPass(i + 1, heights[i]));
    ASSERT_TRUE(build.lastPass.written);
    EXPECT_EQ(fontfile::CodeCellOffset(kGlyphTables[i], 607), cellStarts[i]);
    const std::string rebuilt = ReadWholeFile(build.FontPath());
    const auto cell = CellOf(rebuilt, kGlyphTables[i], 607);
    EXPECT_EQ(cell, ExpectedCell(0xD1C7, kGlyphTables[i], heights[i])) << "table " << i + 1;
    EXPECT_NE(cell, ExpectedCell(0x8184, kGlyphTables[i], heights[i])) << "the variant's form is drawn, not the map's";
  }
}

// The characters come from the maps in the files and the image's code table, whichever of them differs
// from what the program carries: slot 607 holds 0x889F, mapped to 亞 (0x8184), whose variant is 亚 (0xD1C7).
TEST(GlyphTablePass, SlotCharactersFollowTheMapFilesAndTheImage) {
  BuildFixture build;
  build.PlaceAssets();
  const std::vector<uint8_t> image = PassImage(ReadWholeFile(build.FontPath()));
  const GlyphPassRequest pass = build.Pass(1, 20);
  const auto charactersOf = [&](const std::vector<uint8_t>& of) {
    std::vector<uint32_t> characters;
    EXPECT_EQ(LoadSlotCharacters(of.data(), pass.codeMapPath, pass.variantMapPath, nullptr, 0, &characters),
              std::nullopt);
    return characters;
  };
  const std::vector<uint32_t> carried = charactersOf(image);
  ASSERT_EQ(carried.size(), size_t{fontfile::kCodeCount});
  EXPECT_EQ(carried[0], 0xA1A1u);
  EXPECT_EQ(carried[607], 0xD1C7u);

  std::vector<uint8_t> otherCodes = image;  // slot 607 shows the code of slot 0
  otherCodes[fontfile::kCodeTableOffset + 2 * 607] = image[fontfile::kCodeTableOffset];
  otherCodes[fontfile::kCodeTableOffset + 2 * 607 + 1] = image[fontfile::kCodeTableOffset + 1];
  std::vector<uint32_t> expected = carried;
  expected[607] = 0xA1A1;
  EXPECT_EQ(charactersOf(otherCodes), expected) << "the image's own code table";

  HMCStringDict variants;  // 亞 is its own variant now
  ASSERT_GT(variants.LoadFromTXTFileA(pass.variantMapPath.c_str()), 0);
  const int index = variants.FindIndexA("\x81\x84");
  ASSERT_GE(index, 0);
  ASSERT_EQ(variants.SetCHIA(static_cast<uint32_t>(index), "\x81\x84"), 1);
  ASSERT_TRUE(DeleteFileA(pass.variantMapPath.c_str()));  // a save appends to a file that is there
  ASSERT_GT(variants.SaveToTXTFileA(pass.variantMapPath.c_str()), 0);
  expected = carried;
  expected[607] = 0x8184;
  EXPECT_EQ(charactersOf(image), expected) << "the variant map's file";

  build.PlaceAssets();
  WriteWholeFile(pass.codeMapPath, std::string(CarriedData(kCodeMapResource)) + "\r\n");
  EXPECT_EQ(charactersOf(image), carried) << "a code map with one more line break means the same";
  WriteWholeFile(pass.codeMapPath, "");
  std::vector<uint32_t> none;
  const std::optional<BuildFailure> failure =
      LoadSlotCharacters(image.data(), pass.codeMapPath, pass.variantMapPath, nullptr, 0, &none);
  ASSERT_TRUE(failure.has_value()) << "an empty code map cannot be loaded";
  EXPECT_EQ(failure->kind, FailureKind::kMapUnloadable);
  EXPECT_FALSE(failure->isVariantMap);
}

// A pass redraws the image it is given and nothing else: the file the image was read from stays as it
// was; an image that is no game font file is refused before anything is drawn.
TEST(GlyphTablePass, AnImageInMemoryIsRedrawnInPlace) {
  BuildFixture build;
  build.PlaceAssets();
  const std::string original = ReadWholeFile(build.FontPath());
  std::vector<uint8_t> image = PassImage(original);
  GlyphPassRequest pass = build.Pass(2, 24);
  pass.image = image.data();
  ASSERT_TRUE(RunGlyphTablePass(pass, build.lastPass));
  EXPECT_TRUE(build.lastPass.written);
  EXPECT_EQ(ReadWholeFile(build.FontPath()), original);
  EXPECT_NE(std::memcmp(original.data(), image.data(), original.size()), 0);

  image[0] ^= 0x01;  // the code count
  const std::vector<uint8_t> refused = image;
  EXPECT_FALSE(RunGlyphTablePass(pass, build.lastPass));
  ASSERT_TRUE(build.lastPass.failure.has_value());
  EXPECT_EQ(build.lastPass.failure->kind, FailureKind::kWrongCodeCount);
  EXPECT_EQ(image, refused);
}

TEST(GlyphTablePass, RunPrintsADotPerGlyphAndTouchesOnlyMappedCells) {
  BuildFixture build;
  build.PlaceAssets();
  const std::string original = ReadWholeFile(build.FontPath());
  ASSERT_TRUE(build.RunPass(1, 20));
  const std::string rebuilt = ReadWholeFile(build.FontPath());
  ASSERT_EQ(rebuilt.size(), original.size());

  // Every slot whose code the map gives a character is drawn once: a dot each (a code in two slots twice).
  HMCStringDict codeMap;
  ASSERT_GT(codeMap.LoadFromTXTFileA(build.dir.file("DATA1").c_str()), 4000);
  uint32_t mappedSlots = 0;
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    const char key[3] = {original[4 + 2 * slot + 1], original[4 + 2 * slot], '\0'};
    const HMCStringDictEntry* entry = codeMap.FindA(key);
    if (entry != nullptr && std::string(entry->CHI) != "!!!no_change!!!") ++mappedSlots;
  }
  const uint32_t dots = static_cast<uint32_t>(std::count(build.output.begin(), build.output.end(), '.'));
  EXPECT_TRUE(build.lastPass.missingCodes.empty()) << "the installed faces cover every mapped character";
  EXPECT_EQ(dots, mappedSlots);
  EXPECT_EQ(dots, build.lastPass.glyphsDrawn);
  EXPECT_EQ(build.output, std::string(dots, '.'))
      << "the word of success is the caller's, once the table is in place";

  // Outside the redrawn cells of table 1 nothing changed: header, code table, half-width cells, other tables.
  std::vector<bool> redrawn(fontfile::kCodeCount, false);
  for (uint32_t slot : build.lastPass.drawnSlots) redrawn[slot] = true;
  const auto& table = kGlyphTables[0];
  EXPECT_EQ(rebuilt.substr(0, table.firstCodeCell), original.substr(0, table.firstCodeCell));
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    if (redrawn[slot]) continue;
    ASSERT_EQ(CellOf(rebuilt, table, slot), CellOf(original, table, slot)) << "slot " << slot;
  }
  EXPECT_EQ(rebuilt.substr(kGlyphTables[1].tableOffset), original.substr(kGlyphTables[1].tableOffset));
  // Slot 0 (0x8140) is the ideographic space: an empty glyph clears its cell.
  EXPECT_TRUE(redrawn[0]);
  const auto blank = CellOf(rebuilt, table, 0);
  EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [](uint8_t b) { return b == 0; }));
}

// What the pass refuses before it draws anything, said in the pass's own words; the image stays as it was.
TEST(GlyphTablePass, FatalConditionsLeaveTheImageAlone) {
  BuildFixture build;
  build.PlaceAssets();
  const std::string shipped = ReadWholeFile(build.FontPath());
  struct Case {
    const char* name;
    int kind;
    std::string file;
    std::string expected;  // UTF-8 of what is printed
    FailureKind failure;
  };
  std::string wrongCount = shipped;
  wrongCount[0] = 0x00;
  const std::vector<Case> cases = {
      {"kind 0", 0, shipped, "致命错误：字型编号非法！\r\n", FailureKind::kBadTableKind},
      {"kind 4", 4, shipped, "致命错误：字型编号非法！\r\n", FailureKind::kBadTableKind},
      {"wrong count", 1, wrongCount, "致命错误：来源原版字体文件格式非法！\r\n", FailureKind::kWrongCodeCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = PassImage(c.file);
    const std::vector<uint8_t> before = image;
    GlyphPassRequest pass = build.Pass(c.kind, 20);
    pass.image = image.data();
    build.output.clear();
    EXPECT_FALSE(RunGlyphTablePass(pass, build.lastPass));
    EXPECT_FALSE(build.lastPass.written);
    ASSERT_TRUE(build.lastPass.failure.has_value());
    EXPECT_EQ(build.lastPass.failure->kind, c.failure);
    EXPECT_EQ(GbkToUtf8(build.output), c.expected);
    EXPECT_TRUE(image == before) << "image unchanged";
  }
}

TEST(GlyphTablePass, AMapThatCannotBeLoadedFailsAndLeavesTheFileAlone) {
  BuildFixture build;
  build.PlaceAssets();
  const std::string shipped = ReadWholeFile(build.FontPath());
  for (const char* map : {"DATA1", "DATA2"}) {
    SCOPED_TRACE(map);
    for (const std::string& contents : {std::string(), std::string("not a dictionary")}) {
      const std::string carried = ReadWholeFile(build.dir.file(map));
      if (contents.empty()) {
        std::remove(build.dir.file(map).c_str());
      } else {
        WriteWholeFile(build.dir.file(map), contents);
      }
      build.output.clear();
      EXPECT_FALSE(build.RunPass(1, 20));
      ASSERT_TRUE(build.lastPass.failure.has_value());
      EXPECT_EQ(build.lastPass.failure->kind, FailureKind::kMapUnloadable);
      EXPECT_EQ(build.output, "") << "nothing drawn, no word of success";
      EXPECT_TRUE(ReadWholeFile(build.FontPath()) == shipped);
      WriteWholeFile(build.dir.file(map), carried);
    }
  }
}

TEST(GlyphTablePass, AVariantMapWithoutTheCharacterDrawsTheCodeMapsOwnValue) {
  BuildFixture build;
  build.PlaceAssets();
  HMCStringDict variants;
  ASSERT_NE(variants.AddA("\xB0\xA1", "\xB0\xA1", nullptr), nullptr);  // one unrelated entry
  std::remove(build.dir.file("DATA2").c_str());
  ASSERT_GT(variants.SaveToTXTFileA(build.dir.file("DATA2").c_str()), 0);
  ASSERT_TRUE(build.RunPass(1, 20));
  EXPECT_EQ(CellOf(ReadWholeFile(build.FontPath()), kGlyphTables[0], 607), ExpectedCell(0x8184, kGlyphTables[0], 20));
}

TEST(GlyphTablePass, AFaceThatDrawsNothingFailsWithoutWriting) {
  // An empty code map draws nothing: no file written, no success printed.
  BuildFixture build;
  build.PlaceAssets();
  HMCStringDict codes;
  ASSERT_NE(codes.AddA("\x81\x40", "!!!no_change!!!", nullptr), nullptr);
  std::remove(build.dir.file("DATA1").c_str());
  ASSERT_GT(codes.SaveToTXTFileA(build.dir.file("DATA1").c_str()), 0);
  const std::string shipped = ReadWholeFile(build.FontPath());
  EXPECT_FALSE(build.RunPass(2, 24));
  ASSERT_TRUE(build.lastPass.failure.has_value());
  EXPECT_EQ(build.lastPass.failure->kind, FailureKind::kNothingDrawn);
  EXPECT_EQ(build.lastPass.failure->table, 2);
  EXPECT_EQ(build.output, "");
  EXPECT_TRUE(ReadWholeFile(build.FontPath()) == shipped);
}

// The pixel rows of a cell, one string a row of levels.
std::vector<std::string> CellRows(const std::string& file, const fontfile::GlyphTable& table, uint32_t slot,
                                  uint32_t width) {
  const auto cell = CellOf(file, table, slot);
  std::vector<std::string> rows;
  for (uint32_t y = 0; y < table.cellPixels; ++y) {
    std::string row;
    for (uint32_t x = 0; x < width; ++x) row += static_cast<char>(ReadCellPixel(cell.data(), table, x, y));
    rows.push_back(row);
  }
  return rows;
}

TEST(GlyphTablePass, AShiftMovesEveryGlyphByWholeRowsCutAtTheEdges) {
  BuildFixture plain;
  plain.PlaceAssets();
  ASSERT_TRUE(plain.RunPass(1, 20));
  const std::string unshifted = ReadWholeFile(plain.FontPath());
  const auto& table = kGlyphTables[0];
  const int cell = static_cast<int>(table.cellPixels);
  const std::string blank(table.cellPixels, '\0');
  for (const int shift : {1, -1, 4, -4}) {
    SCOPED_TRACE(shift);
    BuildFixture shifted;
    shifted.PlaceAssets();
    GlyphPassRequest pass = shifted.Pass(1, 20);
    pass.shift = shift;
    ASSERT_TRUE(shifted.RunInMemory(pass));
    EXPECT_EQ(shifted.lastPass.drawnSlots, plain.lastPass.drawnSlots);
    const std::string file = ReadWholeFile(shifted.FontPath());
    uint32_t inkedRows = 0;
    for (uint32_t slot : plain.lastPass.drawnSlots) {
      const auto before = CellRows(unshifted, table, slot, table.cellPixels);
      const auto after = CellRows(file, table, slot, table.cellPixels);
      for (int y = 0; y < cell; ++y) {
        const int from = y - shift;
        // A row the unshifted cell had is moved; the one row just past its edge may bring in ink the
        // unshifted placement cut; beyond that there is none.
        if (from >= 0 && from < cell) {
          ASSERT_EQ(after[y], before[from]) << "slot " << slot << " row " << y;
        } else if (from < -1 || from > cell) {
          ASSERT_EQ(after[y], blank) << "slot " << slot << " row " << y;
        }
        if (after[y] != blank) ++inkedRows;
      }
    }
    EXPECT_GT(inkedRows, 0u);
  }
  // A whole cell's shift leaves nothing inside: the table is refused, every cell counted blank, nothing
  // written.
  for (const int shift : {cell, -cell}) {
    SCOPED_TRACE(shift);
    BuildFixture shifted;
    shifted.PlaceAssets();
    GlyphPassRequest pass = shifted.Pass(1, 20);
    pass.shift = shift;
    EXPECT_FALSE(shifted.RunInMemory(pass));
    ASSERT_TRUE(shifted.lastPass.failure);
    EXPECT_EQ(shifted.lastPass.failure->kind, FailureKind::kTableBlanked);
    EXPECT_EQ(shifted.lastPass.failure->blankCells, shifted.lastPass.failure->drawnCells);
    EXPECT_FALSE(shifted.lastPass.written);
    EXPECT_TRUE(ReadWholeFile(shifted.FontPath()) == std::string(CarriedData(kFontFileResource)));
  }
}

TEST(GlyphTablePass, AHeightDrawsTheGlyphsOfThatSizeAtTheSamePlaces) {
  // The 24 px table drawn at 20 px holds, in its top-left 20 × 20 pixels, exactly the 20 px table's cells.
  BuildFixture build;
  build.PlaceAssets();
  ASSERT_TRUE(build.RunPass(1, 20));
  ASSERT_TRUE(build.RunPass(2, 20));
  const std::string file = ReadWholeFile(build.FontPath());
  BuildFixture normal;
  normal.PlaceAssets();
  ASSERT_TRUE(normal.RunPass(2, 24));
  const std::string normalFile = ReadWholeFile(normal.FontPath());
  uint32_t differsFromNormal = 0;
  for (uint32_t slot : build.lastPass.drawnSlots) {
    auto small = CellRows(file, kGlyphTables[1], slot, 20);
    small.resize(20);
    ASSERT_EQ(small, CellRows(file, kGlyphTables[0], slot, 20)) << "slot " << slot;
    if (CellOf(file, kGlyphTables[1], slot) != CellOf(normalFile, kGlyphTables[1], slot)) ++differsFromNormal;
  }
  EXPECT_GT(differsFromNormal, 4000u);
}

// Several slots showing one character: each gets the cell that drawing the character alone gives (in the
// face or from the fallback face, shifted and toned), wherever the slots lie among the runs and on however
// many threads; each counts and prints as drawn. A character no face has leaves each of its cells as it was.
TEST(GlyphTablePass, EverySlotOfARepeatedCharacterGetsItsOwnCellAndCounts) {
  const std::string shipped(CarriedData(kFontFileResource));
  constexpr uint32_t kAh = 0xB0A1;     // 啊, in the face
  constexpr uint32_t kA = 0xB0A2;      // 阿, in the face, between the repeats
  constexpr uint32_t kTao = 0x89FA;    // 夲, which AR PL KaitiM GB lacks
  constexpr uint32_t kNoFace = 0xFFFF;  // no code page position: no face draws it
  // Slots of 128-slot runs apart, so that a character's later slots lie in other runs than its first.
  const std::map<uint32_t, std::vector<uint32_t>> slotsOf = {
      {kAh, {3, 4, 130, 7831}}, {kA, {5}}, {kTao, {7, 700, 701}}, {kNoFace, {9, 2000}}};
  ASSERT_NE(CellOf(shipped, kGlyphTables[0], 9), CellOf(shipped, kGlyphTables[0], 2000))
      << "the cells a missing character leaves must differ, or a copy between them would pass unseen";

  struct Drawing {
    std::string image;
    std::string text;
    TableReport reports[3];
  };
  const auto draw = [&](const std::vector<uint32_t>& characters, unsigned threads) {
    std::vector<uint8_t> image = PassImage(shipped);
    Drawing drawing;
    BuildOutput output;
    output.text = [&](const char* text) { drawing.text += text; };
    GlyphTablesRequest request;
    request.tables = {{1, 20, 0, 2, 1}, {2, 24, -1, 0, 0}, {3, 64, 3, -1, 3}};
    request.image = image.data();
    request.slotCharacters = &characters;
    request.faceName = "AR PL KaitiM GB";
    request.fallbackFace = "WenQuanYi Zen Hei";
    request.output = &output;
    request.threads = threads;
    EXPECT_TRUE(DrawGlyphTables(request, drawing.reports));
    drawing.image.assign(image.begin(), image.end() - 4);
    return drawing;
  };

  // Each character drawn once, in slots of its own.
  std::vector<uint32_t> alone(fontfile::kCodeCount, 0);
  const std::map<uint32_t, uint32_t> aloneSlot = {{kAh, 1000}, {kA, 1001}, {kTao, 1002}};
  for (const auto& [code, slot] : aloneSlot) alone[slot] = code;
  const Drawing reference = draw(alone, 1);
  for (const auto& table : kGlyphTables) {
    ASSERT_NE(CellOf(reference.image, table, 1000), CellOf(reference.image, table, 1001));
  }
  ASSERT_EQ(reference.reports[0].fallbackFaces.count("WenQuanYi Zen Hei"), 1u) << "夲 must come from the fallback";

  std::vector<uint32_t> characters(fontfile::kCodeCount, 0);
  for (const auto& [code, slots] : slotsOf) {
    for (const uint32_t slot : slots) characters[slot] = code;
  }
  const std::vector<uint32_t> drawnSlots = {3, 4, 5, 7, 130, 700, 701, 7831};
  std::string oneThread;
  for (const unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    const Drawing drawing = draw(characters, threads);
    EXPECT_EQ(drawing.text, std::string(3 * drawnSlots.size(), '.'));
    for (size_t t = 0; t < 3; ++t) {
      SCOPED_TRACE(t + 1);
      const auto& table = kGlyphTables[t];
      const TableReport& report = drawing.reports[t];
      EXPECT_TRUE(report.written);
      EXPECT_EQ(report.glyphsDrawn, drawnSlots.size());
      EXPECT_EQ(report.drawnSlots, drawnSlots);
      EXPECT_EQ(report.fallbackFaces, (std::map<std::string, uint32_t>{{"WenQuanYi Zen Hei", 3}}));
      ASSERT_EQ(report.fallbackDrawing.count("WenQuanYi Zen Hei"), 1u);
      const TableReport::FaceDrawing& how = report.fallbackDrawing.at("WenQuanYi Zen Hei");
      const TableReport::FaceDrawing& howAlone = reference.reports[t].fallbackDrawing.at("WenQuanYi Zen Hei");
      EXPECT_EQ(how.height, howAlone.height);
      EXPECT_EQ(how.shift, howAlone.shift);
      EXPECT_EQ(report.missingCodes, std::vector<uint32_t>{kNoFace});
      for (const auto& [code, slots] : slotsOf) {
        for (const uint32_t slot : slots) {
          const std::string& expected = code == kNoFace ? shipped : reference.image;
          const uint32_t expectedSlot = code == kNoFace ? slot : aloneSlot.at(code);
          EXPECT_EQ(CellOf(drawing.image, table, slot), CellOf(expected, table, expectedSlot))
              << "code " << std::hex << code << std::dec << " slot " << slot;
        }
      }
    }
    if (threads == 1) oneThread = drawing.image;
    EXPECT_TRUE(drawing.image == oneThread) << "two threads draw what one draws";
  }
}

}  // namespace
