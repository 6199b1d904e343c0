// The face check (refused names, faces lacking characters) and the style made from regular glyphs, and
// both as a whole build carries them.
#include <gtest/gtest.h>

#include <algorithm>

#include "BuildFixture.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/GlyphStyle.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"

namespace {

TEST(FaceCheck, RefusesNamesNoFaceCarriesAndFacesWithoutChinese) {
  struct Case {
    const char* name;
    FaceVerdict verdict;
    const char* family;  // for a usable face
  };
  const Case cases[] = {
      {"WenQuanYi Micro Hei", FaceVerdict::kUsable, "WenQuanYi Micro Hei"},
#ifndef _WIN32
      // fontconfig's matching: localised names in any locale, case and blanks ignored. GDI knows a
      // localised name only on a system of that language, and takes names as written.
      {"文泉驿微米黑", FaceVerdict::kUsable, "WenQuanYi Micro Hei"},
      {"wenquanyi  micro hei", FaceVerdict::kUsable, "WenQuanYi Micro Hei"},
#endif
      {"DejaVu Sans", FaceVerdict::kNoChinese, nullptr},              // only some symbols
      {"No Such Face Anywhere", FaceVerdict::kNotInstalled, nullptr},
      {"WenQuanYi Micro He", FaceVerdict::kNotInstalled, nullptr},    // a typo: no stand-in
      {"Microsoft YaHei", FaceVerdict::kNotInstalled, nullptr},       // not installed here
  };
  for (const Case& c : cases) {
    const FaceCheck check = CheckFace(Utf8ToGbk(c.name));
    EXPECT_EQ(check.verdict, c.verdict) << c.name;
    if (c.family != nullptr) {
      EXPECT_EQ(check.family, c.family) << c.name;
      EXPECT_TRUE(check.lacking.empty()) << c.name;
    }
  }
  // Judged by its glyphs: a face fontconfig tags for Japanese and Traditional Chinese only is taken.
  const FaceCheck untagged = CheckFace("Droid Sans Fallback");
  EXPECT_EQ(untagged.verdict, FaceVerdict::kUsable);
  EXPECT_EQ(untagged.family, "Droid Sans Fallback");
  EXPECT_LT(untagged.lacking.size(), untagged.characters / 10);
  const FaceCheck typo = CheckFace("WenQuanYi Micro He");
  ASSERT_FALSE(typo.closest.empty());
  EXPECT_EQ(typo.closest[0], "WenQuanYi Micro Hei");
}

TEST(FaceCheck, CountsWhatAFaceLacksAgainstTheCharactersTheBuildDraws) {
  const std::vector<uint32_t> drawn = CharactersTheBuildDraws();
  ASSERT_GT(drawn.size(), 4000u);
  EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));

  const FaceCheck kaiti = CheckFace("AR PL KaitiM GB");
  EXPECT_EQ(kaiti.verdict, FaceVerdict::kUsable);
  EXPECT_EQ(kaiti.characters, drawn.size());
  EXPECT_GT(kaiti.lacking.size(), 500u);
  EXPECT_LT(kaiti.lacking.size(), 700u);
  const uint32_t tao = 0x89FA;  // 夲, one of those it lacks
  EXPECT_TRUE(std::binary_search(kaiti.lacking.begin(), kaiti.lacking.end(), tao));
  EXPECT_FALSE(kaiti.fallbackFamily.empty());
  EXPECT_NE(kaiti.fallbackFamily, kaiti.family) << "a face never stands in for itself";
  EXPECT_EQ(CheckFace("AR PL KaitiM GB", "WenQuanYi Zen Hei").fallbackFamily, "WenQuanYi Zen Hei");
  // A named fallback face that lacks the character too is not the one reported as drawing it.
  const FaceCheck noto = CheckFace("Noto Sans CJK SC", "AR PL KaitiM GB");
  ASSERT_EQ(noto.lacking, std::vector<uint32_t>{0xA850});  // ≒
  EXPECT_NE(noto.fallbackFamily, "AR PL KaitiM GB");
  EXPECT_FALSE(noto.fallbackFamily.empty());

  const FaceCheck vertical = CheckFace("@AR PL KaitiM GB");
  EXPECT_TRUE(vertical.wasVertical);
  EXPECT_EQ(vertical.face, "AR PL KaitiM GB");
  EXPECT_EQ(vertical.verdict, FaceVerdict::kUsable);
}

// Japanese and Traditional Chinese faces declare no Simplified Chinese code page; each is taken as
// itself on both platforms, as --list-faces offers it.
TEST(FaceCheck, JapaneseAndTraditionalChineseFacesAreTakenAsThemselves) {
  for (const char* face : {"IPAGothic", "Noto Sans CJK TC", "Noto Serif CJK HK"}) {
    const FaceCheck check = CheckFace(face);
    EXPECT_EQ(check.verdict, FaceVerdict::kUsable) << face;
    EXPECT_EQ(check.family, face);
    EXPECT_LT(check.lacking.size(), check.characters) << face;
    EXPECT_FALSE(check.fallbackFamily.empty()) << face << " lacks some, drawn from another face";
    EXPECT_NE(check.fallbackFamily, face);
  }
}

TEST(FaceCheck, EveryListedFaceIsOneTheBuildTakes) {
  const std::vector<std::string> listed = ChineseFaces();
  EXPECT_GE(listed.size(), 20u);
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  for (const std::string& face : listed) {
    EXPECT_EQ(CheckFace(Utf8ToGbk(face)).verdict, FaceVerdict::kUsable) << face;
  }
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "DejaVu Sans"), 0);
}

TEST(FallbackOrder, NamedFaceFirstWithoutItsAtThenTheDefaultRule) {
  const std::vector<std::string> order = FallbackOrder("AR PL SungtiL GB", "@WenQuanYi Zen Hei");
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], "WenQuanYi Zen Hei");
  // The same kind first (Song: AR PL UMing), code page 936 before 950, most of what it lacks, then names.
  EXPECT_EQ(order[1], "AR PL UMing CN");
  EXPECT_EQ(std::count(order.begin(), order.end(), "AR PL SungtiL GB"), 0) << "never the face itself";
  EXPECT_EQ(FallbackOrder("AR PL SungtiL GB", "")[0], "AR PL UMing CN");
  EXPECT_EQ(CheckFace("AR PL SungtiL GB").fallbackFamily, "AR PL UMing CN");
  // The check's named fallback face is the one the drawer asks first.
  const FaceCheck named = CheckFace("AR PL SungtiL GB", "@WenQuanYi Zen Hei");
  EXPECT_EQ(named.fallbackFace, "WenQuanYi Zen Hei");
  EXPECT_TRUE(named.fallbackInstalled);
  EXPECT_EQ(named.fallbackFamily, "WenQuanYi Zen Hei");
  EXPECT_FALSE(CheckFace("AR PL SungtiL GB", "No Such Face Anywhere").fallbackInstalled);
}

TEST(FallbackOrder, AFallbackFaceOfAnotherScriptIsDrawnAsItself) {
  // On Windows a Japanese face asked for in the Simplified Chinese character set is another face.
  FaceStyle style;
  style.height = 24;
  style.fallbackFace = "IPAGothic";
  const std::unique_ptr<GlyphDrawer> drawer = CreateGlyphDrawer("AR PL KaitiM GB", style);
  ASSERT_NE(drawer, nullptr);
  const FaceCheck kaiti = CheckFace("AR PL KaitiM GB");
  std::vector<uint8_t> cell(fontfile::kGlyphTables[1].cellBytes);
  size_t fromIpa = 0;
  for (const uint32_t code : kaiti.lacking) {
    const PassFace* face = drawer->Draw(code, fontfile::kGlyphTables[1], cell.data());
    if (face != nullptr && face->family == "IPAGothic") ++fromIpa;
  }
  EXPECT_GT(fromIpa, 10u);
}

TEST(FontNameTable, ReadsTheCodePagesAndPanoseOfAnOs2Table) {
  std::vector<uint8_t> os2(96, 0);
  os2[1] = 4;                        // version 4
  os2[32] = 2;                       // bFamilyType: Latin text
  os2[33] = 11;                      // bSerifStyle: normal sans
  os2[78 + 1] = 0x16, os2[78 + 3] = 1;  // ulCodePageRange1: bits 17, 18, 20 (932, 936, 950) and 0 (1252)
  const std::optional<Os2Fields> fields = ReadOs2Table(os2);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->codePageRange1, 0x00160001u);
  EXPECT_EQ(fields->panoseFamilyType, 2);
  EXPECT_EQ(fields->panoseSerifStyle, 11);
  os2[1] = 0;  // version 0 declares no code pages
  EXPECT_EQ(ReadOs2Table(os2)->codePageRange1, 0u);
  EXPECT_EQ(ReadOs2Table(os2)->panoseSerifStyle, 11);
  EXPECT_FALSE(ReadOs2Table(std::span<const uint8_t>(os2.data(), 77)));
}

TEST(FontNameTable, ReadsFamilyNamesOfEveryPlatformOnce) {
  // Two Windows records (English, Chinese), a Macintosh one, a full name (ID 4) that does not count, and
  // a record pointing past the end.
  auto u16 = [](std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
  };
  const std::u16string english = u"Kai", chinese = u"楷体";
  std::vector<uint8_t> strings;
  for (char16_t c : english) u16(strings, c);
  for (char16_t c : chinese) u16(strings, c);
  strings.insert(strings.end(), {'K', 'a', 'i'});
  std::vector<uint8_t> table;
  u16(table, 0);
  u16(table, 5);
  u16(table, 6 + 5 * 12);
  const uint16_t records[5][6] = {{3, 1, 0x409, 1, 6, 0}, {3, 1, 0x804, 16, 4, 6}, {1, 0, 0, 1, 3, 10},
                                  {3, 1, 0x409, 4, 6, 0}, {3, 1, 0x409, 1, 40, 0}};
  for (const auto& record : records) {
    for (uint16_t v : record) u16(table, v);
  }
  table.insert(table.end(), strings.begin(), strings.end());
  EXPECT_EQ(FamilyNamesInNameTable(table), (std::vector<std::string>{"Kai", "楷体"}));
  EXPECT_TRUE(FamilyNamesInNameTable(std::span<const uint8_t>(table.data(), 20)).empty());
  EXPECT_TRUE(SameFaceName("Microsoft YaHei", "microsoft yahei"));
  EXPECT_FALSE(SameFaceName("WenQuanYi Micro He", "WenQuanYi Micro Hei"));
}

TEST(GlyphStyle, OverstrikeWidensByOnePixelAndJoinsCoverage) {
  OwnedGlyph glyph{3, 1, 2, 10, {16, 0, 8, 0}};
  EmboldenGlyph(glyph);
  EXPECT_EQ(glyph.blackBoxX, 4u);
  EXPECT_EQ(glyph.originX, 2);
  EXPECT_EQ(std::vector<uint8_t>(glyph.bits.begin(), glyph.bits.begin() + 4), (std::vector<uint8_t>{16, 16, 8, 8}));
  OwnedGlyph grey{2, 1, 0, 1, {8, 8, 0, 0}};
  EmboldenGlyph(grey);
  EXPECT_EQ(grey.bits[1], 12) << "8 over 8 is 8 + 8 - 8*8/16";
}

TEST(GlyphStyle, ShearLeansRowsAboveThePivotRightAndBelowItLeft) {
  // A one-pixel vertical bar, 8 rows from 4 above the baseline to 4 below, pivot on the baseline.
  OwnedGlyph bar{1, 8, 5, 4, std::vector<uint8_t>(32, 0)};
  for (int row = 0; row < 8; ++row) bar.bits[row * 4] = 16;
  SlantGlyph(bar, 0);
  const uint32_t pitch = GlyphPitch(bar.blackBoxX);
  auto centre = [&](uint32_t row) {
    int sum = 0, weighted = 0;
    for (uint32_t x = 0; x < bar.blackBoxX; ++x) {
      sum += bar.bits[row * pitch + x];
      weighted += bar.bits[row * pitch + x] * static_cast<int>(x);
    }
    EXPECT_EQ(sum, 16) << "ink is kept, row " << row;
    return bar.originX + static_cast<double>(weighted) / sum;
  };
  EXPECT_NEAR(centre(0) - centre(7), 7 / 4.0, 0.15) << "one pixel right per four rows up";
  EXPECT_NEAR((centre(3) + centre(4)) / 2, 5.0, 0.1) << "the pivot row stays";
}

// Every cell of one table of a built file.
std::vector<std::string> Cells(const std::string& file, int kind) {
  const fontfile::GlyphTable& table = *fontfile::GlyphTableForKind(kind);
  std::vector<std::string> cells;
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    cells.push_back(file.substr(fontfile::CodeCellOffset(table, slot), table.cellBytes));
  }
  return cells;
}

int Ink(const std::string& cell) {
  int ink = 0;
  for (const char byte : cell) ink += (byte & 0x0F) + ((byte >> 4) & 0x0F);
  return ink;
}

std::string Build(const std::string& face, bool bold, bool italic, std::vector<uint32_t>* drawnSlots = nullptr) {
  BuildFixture fixture(face);
  fixture.request.bold = bold;
  fixture.request.italic = italic;
  const FontBuildReport report = BuildFont(fixture.request);
  EXPECT_TRUE(report.succeeded) << face;
  if (drawnSlots != nullptr) *drawnSlots = report.tables[0].drawnSlots;
  return ReadWholeFile(fixture.FontPath());
}

TEST(FaceStyleBuild, BoldAndItalicReachEveryTable) {
  std::vector<uint32_t> drawnSlots;
  const std::string plain = Build("WenQuanYi Micro Hei", false, false, &drawnSlots);
  const std::string bold = Build("WenQuanYi Micro Hei", true, false);
  const std::string italic = Build("WenQuanYi Micro Hei", false, true);
  const std::string ownBold = Build("Noto Sans CJK SC", true, false);
  const std::string notoPlain = Build("Noto Sans CJK SC", false, false);
  for (int kind = 1; kind <= 3; ++kind) {
    const auto plainCells = Cells(plain, kind), boldCells = Cells(bold, kind), italicCells = Cells(italic, kind);
    const auto ownCells = Cells(ownBold, kind), notoCells = Cells(notoPlain, kind);
    size_t bolder = 0, slanted = 0, notoBolder = 0, drawn = 0;
    for (const uint32_t i : drawnSlots) {
      if (Ink(plainCells[i]) == 0) continue;
      ++drawn;
      bolder += Ink(boldCells[i]) > Ink(plainCells[i]);
      slanted += italicCells[i] != plainCells[i];
      notoBolder += Ink(ownCells[i]) > Ink(notoCells[i]);
    }
    EXPECT_GT(bolder, drawn * 95 / 100) << "table " << kind;
    EXPECT_GT(slanted, drawn * 95 / 100) << "table " << kind;
    EXPECT_GT(notoBolder, drawn * 95 / 100) << "table " << kind;
  }
  // Its faces have PostScript (CFF) outlines, which Windows does not enumerate as TrueType.
  EXPECT_TRUE(FamilyHasOwnStyle("Noto Sans CJK SC", true, false));
  EXPECT_FALSE(FamilyHasOwnStyle("Noto Sans CJK SC", false, true));
  EXPECT_FALSE(FamilyHasOwnStyle("WenQuanYi Micro Hei", true, false));
}

TEST(FaceStyleBuild, RefusedFacesLeaveTheFontAsItWas) {
  for (const char* face : {"DejaVu Sans", "No Such Face Anywhere"}) {
    BuildFixture fixture(face);
    WriteWholeFile(fixture.FontPath(), "old");
    const FontBuildReport report = BuildFont(fixture.request);
    EXPECT_FALSE(report.succeeded) << face;
    ASSERT_EQ(report.failures.size(), 1u) << face;
    EXPECT_EQ(report.failures[0].kind, std::string(face) == "DejaVu Sans" ? FailureKind::kFaceWithoutChinese
                                                                          : FailureKind::kFaceNotInstalled);
    EXPECT_EQ(ReadWholeFile(fixture.FontPath()), "old") << face;
  }
}

TEST(FaceStyleBuild, WhatTheFaceLacksComesFromTheFallbackFaceAndIsReportedSo) {
  BuildFixture fixture("AR PL KaitiM GB");
  fixture.request.fallbackFace = "WenQuanYi Zen Hei";
  fixture.request.fallbackMatch = false;  // drawn at the size rules, as that face's own build draws
  const FontBuildReport report = BuildFont(fixture.request);
  ASSERT_TRUE(report.succeeded);
  ASSERT_TRUE(report.faceCheck);
  for (const TableReport& table : report.tables) {
    EXPECT_EQ(table.matchedFace, "AR PL KaitiM GB");
    EXPECT_EQ(table.fallbackFaces.count("AR PL KaitiM GB"), 0u) << "never a fallback for itself";
    ASSERT_EQ(table.fallbackFaces.count("WenQuanYi Zen Hei"), 1u);
    EXPECT_GE(table.fallbackFaces.at("WenQuanYi Zen Hei"), report.faceCheck->lacking.size());
  }
  // Each character the face lacks (夲 among them) is drawn as a build in the fallback face draws it.
  BuildFixture zen("WenQuanYi Zen Hei");
  ASSERT_TRUE(BuildFont(zen.request).succeeded);
  const std::string kaiti = ReadWholeFile(fixture.FontPath()), zenFile = ReadWholeFile(zen.FontPath());
  const CodeMaps* maps = CodeMaps::Carried();
  ASSERT_NE(maps, nullptr);
  const std::vector<uint32_t>& lacking = report.faceCheck->lacking;
  size_t compared = 0, tao = 0;
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    const uint32_t code = maps->CharacterForSlot(slot);
    if (!std::binary_search(lacking.begin(), lacking.end(), code)) continue;
    for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(Cells(kaiti, kind)[slot], Cells(zenFile, kind)[slot]) << slot;
    ++compared;
    tao += code == 0x89FA;  // 夲
  }
  EXPECT_GE(compared, lacking.size());
  EXPECT_GE(tao, 1u);
}

}  // namespace
