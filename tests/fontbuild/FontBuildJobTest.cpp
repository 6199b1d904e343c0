#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fontbuild/BuildFixture.h"
#include "fontbuild/FontFileLayout.h"

namespace {

using fontfile::kGlyphTables;

bool IsRedrawn(const FontBuildReport& report, int table, uint32_t slot) {
  const auto& slots = report.tables[table].drawnSlots;
  return std::binary_search(slots.begin(), slots.end(), slot);
}

TEST(FontBuildJob, RefusesWithoutAFace) {
  for (const std::string face : {"", "x"}) {
    BuildFixture build(face);
    FontBuildReport report;
    EXPECT_FALSE(BuildPersonalFont(&report));
    EXPECT_TRUE(report.refusedWithoutFace);
    EXPECT_EQ(g_recorded.boxes, std::vector<std::string>{"提示|请先选择字体！"});
    EXPECT_FALSE(FileExists(build.FontPath()));
    EXPECT_FALSE(FileExists(build.dir.file("DATA1")));
  }
}

TEST(FontBuildJob, FullBuildRedrawsAllThreeTablesAndCleansUp) {
  BuildFixture build;
  FontBuildReport report;
  ASSERT_TRUE(BuildPersonalFont(&report));
  EXPECT_TRUE(report.succeeded);
  EXPECT_EQ(g_recorded.boxes, std::vector<std::string>{"恭喜|个性字体制作成功！\r\n新字体存放在工具的相同目录！"});
  EXPECT_EQ(report.fontFilePath, build.FontPath());
  EXPECT_FALSE(FileExists(build.dir.file("DATA1")));
  EXPECT_FALSE(FileExists(build.dir.file("DATA2")));
  struct stat info {};
  ASSERT_EQ(stat(build.FontPath().c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IWUSR) << "the font file stays writable";

  const std::string shipped = CarriedResource(130);
  const std::string built = ReadWholeFile(build.FontPath());
  ASSERT_EQ(built.size(), shipped.size());
  EXPECT_EQ(built.substr(0, kGlyphTables[0].firstCodeCell), shipped.substr(0, kGlyphTables[0].firstCodeCell));
  for (int t = 0; t < 3; ++t) {
    const auto& table = kGlyphTables[t];
    EXPECT_TRUE(report.tables[t].written);
    EXPECT_GT(report.tables[t].glyphsDrawn, 4800u);
    EXPECT_EQ(built.substr(table.tableOffset, table.firstCodeCell - table.tableOffset),
              shipped.substr(table.tableOffset, table.firstCodeCell - table.tableOffset))
        << "half-width cells of table " << t + 1;
    uint32_t changed = 0;
    for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
      const size_t at = fontfile::CodeCellOffset(table, slot);
      const bool same = built.compare(at, table.cellBytes, shipped, at, table.cellBytes) == 0;
      if (!IsRedrawn(report, t, slot)) {
        ASSERT_TRUE(same) << "table " << t + 1 << " slot " << slot << " was not redrawn but changed";
      } else if (!same) {
        ++changed;
      }
    }
    EXPECT_GT(changed, 4000u) << "the chosen face looks different from the carried one";
  }
}

TEST(FontBuildJob, SecondBuildStartsFromTheCarriedFile) {
  BuildFixture build("WenQuanYi Micro Hei");
  ASSERT_TRUE(BuildPersonalFont());
  BuildFixture::ChooseFace("WenQuanYi Zen Hei");
  ASSERT_TRUE(BuildPersonalFont());
  const std::string second = ReadWholeFile(build.FontPath());

  BuildFixture fresh("WenQuanYi Zen Hei");
  ASSERT_TRUE(BuildPersonalFont());
  EXPECT_TRUE(second == ReadWholeFile(fresh.FontPath())) << "only the second face's glyphs remain";
}

TEST(FontBuildJob, FailuresAreReportedNotCelebrated) {
  {
    BuildFixture build;
    SetBuildDirectory("/dev/null");  // not a directory: nothing can be written there
    FontBuildReport report;
    EXPECT_FALSE(BuildPersonalFont(&report));
    EXPECT_FALSE(report.failures.empty());
    ASSERT_EQ(g_recorded.boxes.size(), 1u);
    EXPECT_EQ(g_recorded.boxes[0].rfind("制作失败|个性字体制作失败！", 0), 0u) << g_recorded.boxes[0];
  }
  {
    BuildFixture build;
    WriteWholeFile(build.dir.file("short.vlm"), CarriedResource(130).substr(0, fontfile::kFileSize - 1));
    const std::string base = build.dir.file("short.vlm");
    FontBuildReport report;
    EXPECT_FALSE(BuildPersonalFont(&report, FontBuildOptions{base.c_str()}));
    EXPECT_FALSE(FileExists(build.dir.file("DATA1"))) << "working maps are removed on every path";
    EXPECT_FALSE(FileExists(build.dir.file("DATA2")));
    EXPECT_EQ(g_recorded.boxes.size(), 1u);
  }
}

TEST(FontBuildJob, BaseFileIsReadNeverWritten) {
  BuildFixture build;
  const std::string base = build.dir.file("mine.vlm");
  std::string carried = CarriedResource(130);
  carried[fontfile::kGlyphTables[0].tableOffset] = 0x5A;  // a mark in a half-width cell, which no pass touches
  WriteWholeFile(base, carried);
  ASSERT_TRUE(BuildPersonalFont(nullptr, FontBuildOptions{base.c_str()}));
  EXPECT_TRUE(ReadWholeFile(base) == carried);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[fontfile::kGlyphTables[0].tableOffset], 0x5A);

  // Naming the output file itself as the base is refused rather than rewriting it.
  FontBuildReport report;
  const std::string output = build.FontPath();
  EXPECT_FALSE(BuildPersonalFont(&report, FontBuildOptions{output.c_str()}));
}

}  // namespace
