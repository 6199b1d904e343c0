#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fontbuild/BuildFixture.h"
#include "fontbuild/FontFileLayout.h"

namespace {

using fontfile::kGlyphTables;
namespace fs = std::filesystem;

bool IsRedrawn(const FontBuildReport& report, int table, uint32_t slot) {
  const auto& slots = report.tables[table].drawnSlots;
  return std::binary_search(slots.begin(), slots.end(), slot);
}

// Everything a directory holds, one level down too: names with their kinds and file contents.
std::map<std::string, std::string> Snapshot(const std::string& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = fs::relative(entry.path(), directory).string();
    if (entry.is_symlink()) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "directory";
    } else if (entry.is_regular_file()) {
      entries[name] = ReadWholeFile(entry.path().string());
    } else {
      entries[name] = "special file";
    }
  }
  return entries;
}

// A directory with an earlier font and files of the user's own whose names a build also uses.
struct UsedDirectory {
  explicit UsedDirectory(BuildFixture& build) {
    WriteWholeFile(build.FontPath(), "an earlier font file");
    WriteWholeFile(build.dir.file("DATA1"), "the user's own DATA1");
    WriteWholeFile(build.dir.file("victim.txt"), "a file a link points at");
    fs::create_symlink("victim.txt", build.dir.file("DATA2"));
    fs::create_directory(build.dir.file(".velmora-build-mine"));
    WriteWholeFile(build.dir.file(".velmora-build-mine/notes.txt"), "the user's notes");
  }
};

TEST(FontBuildJob, RefusesWithoutAFace) {
  for (const std::string face : {"", "x"}) {
    BuildFixture build;
    BoxRecorder boxes;
    SetBuildDirectory(build.dir.path().c_str());
    std::memset(BuildSettings.FaceName, 0, sizeof BuildSettings.FaceName);
    std::memcpy(BuildSettings.FaceName, face.data(), face.size());
    FontBuildReport report;
    EXPECT_FALSE(BuildPersonalFont(&report));
    SetBuildDirectory(nullptr);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kNoFace);
    EXPECT_EQ(BoxRecorder::boxes(), std::vector<std::string>{"提示|请先选择字体！"});
    EXPECT_TRUE(fs::is_empty(build.dir.path()));
  }
}

TEST(FontBuildJob, SaveBuildsAllThreeTablesBesideTheProgramAndCleansUp) {
  BuildFixture build;
  BoxRecorder boxes;
  SetBuildDirectory(build.dir.path().c_str());
  std::strcpy(BuildSettings.FaceName, "WenQuanYi Micro Hei");
  FontBuildReport report;
  ASSERT_TRUE(BuildPersonalFont(&report));
  SetBuildDirectory(nullptr);
  EXPECT_EQ(BoxRecorder::boxes(), std::vector<std::string>{"恭喜|个性字体制作成功！\r\n新字体存放在工具的相同目录！"});
  EXPECT_EQ(report.fontFilePath, build.FontPath());
  EXPECT_EQ(BuildSettings.FontKind, 3);
  EXPECT_EQ(BuildSettings.FontHeight, 64);
  const auto after = Snapshot(build.dir.path());
  ASSERT_EQ(after.size(), 1u) << "only the font file is left, no working file";
  struct stat info {};
  ASSERT_EQ(stat(build.FontPath().c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IWUSR) << "the font file stays writable";

  const std::string shipped = CarriedResource(130);
  const std::string& built = after.begin()->second;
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

TEST(FontBuildJob, AFailedSaveSaysWhyAndThatTheOldFontStays) {
  BuildFixture build;
  BoxRecorder boxes;
  const std::string missing = build.dir.file("gone");
  SetBuildDirectory(missing.c_str());
  std::strcpy(BuildSettings.FaceName, "WenQuanYi Micro Hei");
  EXPECT_FALSE(BuildPersonalFont());
  SetBuildDirectory(nullptr);
  EXPECT_EQ(BoxRecorder::boxes(), std::vector<std::string>{"制作失败|个性字体制作失败！\r\n无法在文件夹 " + missing +
                                                           " 中工作：找不到该文件夹\r\n原来的 F_FONTJ.vlm 没有改动。"});
}

TEST(FontBuildJob, SecondBuildStartsFromTheCarriedFile) {
  BuildFixture build("WenQuanYi Micro Hei");
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  build.request.faceName = "WenQuanYi Zen Hei";
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  const std::string second = ReadWholeFile(build.FontPath());

  BuildFixture fresh("WenQuanYi Zen Hei");
  ASSERT_TRUE(BuildFont(fresh.request).succeeded);
  EXPECT_TRUE(second == ReadWholeFile(fresh.FontPath())) << "only the second face's glyphs remain";
}

// Every file operation of a build, made to fail in turn: the earlier font and the user's files stay
// exactly as they were, no working file is left, and the failure says why.
TEST(FontBuildJob, AFailureAtAnyFileOperationChangesNothing) {
  struct Case {
    BuildOperation operation;
    int kind;              // for the passes' operations: which pass
    std::string because;   // in the failure's words
  };
  const std::vector<Case> cases = {
      {BuildOperation::kMakeWorkDirectory, 0, "input/output error"},
      {BuildOperation::kWriteFontFile, 0, "input/output error"},
      {BuildOperation::kWriteCodeMap, 0, "input/output error"},
      {BuildOperation::kWriteVariantMap, 0, "input/output error"},
      {BuildOperation::kPassReadFontFile, 1, "input/output error"},
      {BuildOperation::kPassLoadCodeMap, 2, "the code map could not be loaded"},
      {BuildOperation::kPassLoadVariantMap, 3, "the variant map could not be loaded"},
      {BuildOperation::kPassWriteFontFile, 1, "input/output error"},
      {BuildOperation::kPassWriteFontFile, 3, "input/output error"},
      {BuildOperation::kFlush, 0, "input/output error"},
      {BuildOperation::kReplace, 0, "could not replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation) * 10 + c.kind);
    BuildFixture build;
    UsedDirectory used(build);
    const auto before = Snapshot(build.dir.path());
    build.request.output.injectFailure = [&](BuildOperation operation, int kind) -> uint32_t {
      return operation == c.operation && kind == c.kind ? ERROR_IO_DEVICE : 0;
    };
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_NE(DescribeFailure(report.failures[0]).find(c.because), std::string::npos)
        << DescribeFailure(report.failures[0]);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before);
  }
}

TEST(FontBuildJob, LeftoversOfADeadBuildAreRemovedAndTheUsersFilesKept) {
  BuildFixture build;
  UsedDirectory used(build);
  // What a killed build leaves: its working directory with its files, no process holding it.
  const std::string dead = build.dir.file(".velmora-build-dead01");
  fs::create_directory(dead);
  for (const char* name : {"F_FONTJ.vlm", "DATA1", "DATA2"}) WriteWholeFile(dead + "/" + name, "partial");
  auto expected = Snapshot(build.dir.path());
  for (auto it = expected.begin(); it != expected.end();) {
    it = it->first.rfind(".velmora-build-dead01", 0) == 0 ? expected.erase(it) : std::next(it);
  }
  expected.erase("F_FONTJ.vlm");

  // A failing clean-up is no failure of the build; a working one removes the dead directory only.
  build.request.output.injectFailure = [](BuildOperation operation, int) -> uint32_t {
    return operation == BuildOperation::kRemoveLeftovers ? ERROR_IO_DEVICE : 0;
  };
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_TRUE(fs::exists(dead));
  build.request.output.injectFailure = nullptr;
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  auto after = Snapshot(build.dir.path());
  EXPECT_EQ(after["F_FONTJ.vlm"].size(), fontfile::kFileSize);
  after.erase("F_FONTJ.vlm");
  EXPECT_TRUE(after == expected);
}

TEST(FontBuildJob, ALinkNamedLikeTheFontIsReplacedNotWrittenThrough) {
  BuildFixture build;
  WriteWholeFile(build.dir.file("victim.txt"), "someone else's file");
  fs::create_symlink("victim.txt", build.FontPath());
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_FALSE(fs::is_symlink(build.FontPath()));
  EXPECT_EQ(fs::file_size(build.FontPath()), fontfile::kFileSize);
  EXPECT_EQ(ReadWholeFile(build.dir.file("victim.txt")), "someone else's file");
}

TEST(FontBuildJob, OnlyRegularFilesAreUsed) {
  BuildFixture build;
  ASSERT_EQ(mkfifo(build.dir.file("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string base;
    std::string fontFileAs;  // what stands at F_FONTJ.vlm: "fifo", "directory" or nothing
  };
  const std::vector<Case> cases = {
      {"a FIFO as the base", build.dir.file("fifo"), ""},
      {"a directory as the base", build.dir.path(), ""},
      {"a FIFO as the font file", "", "fifo"},
      {"a directory as the font file", "", "directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fontFileAs == "fifo") {
      ASSERT_EQ(mkfifo(build.FontPath().c_str(), 0600), 0);
    }
    if (c.fontFileAs == "directory") fs::create_directory(build.FontPath());
    const auto before = Snapshot(build.dir.path());
    build.request.baseFontFile = c.base;
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kNotRegularFile);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before);
    fs::remove(build.FontPath());
  }
}

TEST(FontBuildJob, BaseFileIsCheckedFirstAndOnlyRead) {
  BuildFixture build;
  const std::string base = build.dir.file("mine.vlm");
  std::string carried = CarriedResource(130);
  carried[kGlyphTables[0].tableOffset] = 0x5A;  // a mark in a half-width cell, which no pass touches
  WriteWholeFile(base, carried);
  build.request.baseFontFile = base;
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_TRUE(ReadWholeFile(base) == carried);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[kGlyphTables[0].tableOffset], 0x5A);

  // The built file itself may be the next base: it is read before it is replaced.
  build.request.baseFontFile = build.FontPath();
  EXPECT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[kGlyphTables[0].tableOffset], 0x5A);

  std::string wrongCount = carried;
  wrongCount[0] = 0;
  struct Case {
    const char* name;
    uint64_t size;              // a sparse file of this size, or
    std::string contents;       // these bytes
    FailureKind failure;
  };
  const std::vector<Case> cases = {
      {"one byte too long", 0, carried + "x", FailureKind::kWrongFontFileSize},
      {"one byte too short", 0, carried.substr(1), FailureKind::kWrongFontFileSize},
      {"wrong count", 0, wrongCount, FailureKind::kWrongCodeCount},
      {"2 GB sparse", 2ull << 30, {}, FailureKind::kWrongFontFileSize},
      {"missing", 0, {}, FailureKind::kReadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = build.dir.file("case.vlm");
    fs::remove(path);
    if (!c.contents.empty()) WriteWholeFile(path, c.contents);
    if (c.size != 0) {
      WriteWholeFile(path, "");
      fs::resize_file(path, c.size);
    }
    build.request.baseFontFile = path;
    const std::string font = ReadWholeFile(build.FontPath());
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, c.failure) << DescribeFailure(report.failures[0]);
    EXPECT_TRUE(ReadWholeFile(build.FontPath()) == font);
  }
}

// A real limit of the system rather than an injected one: files may not grow past 20 MB.
TEST(FontBuildJob, TableSettingsOutsideTheirRangesAreRefusedBeforeAnything) {
  BuildFixture build;
  WriteWholeFile(build.FontPath(), "an earlier font file");
  struct Case {
    int table;
    int height;
    int shift;
    const char* words;
  };
  const Case cases[] = {
      {0, 41, 0, "the size 41 is not allowed for table 1 (20 px)"},
      {1, -3, 0, "the size -3 is not allowed for table 2 (24 px)"},
      {2, 0, -65, "the shift -65 is not allowed for table 3 (64 px)"},
      {0, 0, 21, "the shift 21 is not allowed for table 1 (20 px)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    FontBuildRequest request = build.request;
    request.tableHeights[c.table] = c.height;
    request.tableShifts[c.table] = c.shift;
    const FontBuildReport report = BuildFont(request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(DescribeFailure(report.failures[0]), c.words);
    EXPECT_EQ(build.output, "") << "no pass ran";
  }
  EXPECT_EQ(ReadWholeFile(build.FontPath()), "an earlier font file");
}

TEST(FontBuildJob, TheWindowsSaveInTheGamesFolderKeepsTheOriginalAndStartsFromIt) {
  const uint32_t halfWidth = kGlyphTables[0].tableOffset;  // a cell no pass draws
  std::string game = CarriedResource(130);
  game[halfWidth] = 0x5A;
  BuildFixture build;
  BuildSettingsData settings{};
  std::memcpy(settings.FaceName, build.request.faceName.data(), build.request.faceName.size());
  const FontBuildRequest save = RequestFromSettings(settings, build.dir.path());

  // Beside the program, outside any game folder: the carried file is the way back, nothing is kept.
  ASSERT_TRUE(BuildFont(save).succeeded);
  const FontBuildReport again = BuildFont(save);
  ASSERT_TRUE(again.succeeded);
  EXPECT_FALSE(again.originalKept);
  EXPECT_FALSE(FileExists(build.dir.file("F_FONTJ.vlm.orig")));

  // In the game's folder: the game's file is kept once, and every save starts from it.
  WriteWholeFile(build.FontPath(), game);
  const FontBuildReport first = BuildFont(save);
  ASSERT_TRUE(first.succeeded);
  EXPECT_TRUE(first.originalKept);
  EXPECT_TRUE(ReadWholeFile(build.dir.file("F_FONTJ.vlm.orig")) == game);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x5A);
  std::string changed = ReadWholeFile(build.FontPath());
  changed[halfWidth] = 0x33;
  WriteWholeFile(build.FontPath(), changed);
  const FontBuildReport second = BuildFont(save);
  ASSERT_TRUE(second.succeeded);
  EXPECT_FALSE(second.originalKept);
  EXPECT_EQ(second.startedFrom, build.dir.file("F_FONTJ.vlm.orig"));
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x5A) << "started from the original, not the last save";
  EXPECT_TRUE(ReadWholeFile(build.dir.file("F_FONTJ.vlm.orig")) == game);

  // A dropped game file is the base instead; the original stays kept.
  std::string dropped = game;
  dropped[halfWidth] = 0x44;
  WriteWholeFile(build.dir.file("dropped.vlm"), dropped);
  std::strcpy(settings.BaseFontFile, build.dir.file("dropped.vlm").c_str());
  ASSERT_TRUE(BuildFont(RequestFromSettings(settings, build.dir.path())).succeeded);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[halfWidth], 0x44);

  // An original that is no game font file is refused, and nothing changes.
  WriteWholeFile(build.dir.file("F_FONTJ.vlm.orig"), "not the game's");
  const std::string before = ReadWholeFile(build.FontPath());
  const FontBuildReport refused = BuildFont(save);
  EXPECT_FALSE(refused.succeeded);
  ASSERT_EQ(refused.failures.size(), 1u);
  EXPECT_EQ(refused.failures[0].kind, FailureKind::kWrongFontFileSize);
  EXPECT_TRUE(ReadWholeFile(build.FontPath()) == before);
}

TEST(FontBuildJob, AFileSizeLimitFailsTheBuildWithItsReason) {
  BuildFixture build;
  WriteWholeFile(build.FontPath(), "an earlier font file");
  const auto before = Snapshot(build.dir.path());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{20000000, 20000000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const FontBuildReport report = BuildFont(build.request);
    const bool expected = !report.succeeded && report.failures.size() == 1 &&
                          DescribeFailure(report.failures[0]).find("larger than the system allows") != std::string::npos;
    _exit(expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Snapshot(build.dir.path()) == before);
}

TEST(FontBuildJob, StoppingEndsTheBuildWithNothingChanged) {
  BuildFixture build;
  WriteWholeFile(build.FontPath(), "an earlier font file");
  const auto before = Snapshot(build.dir.path());
  for (const int stopAtTable : {1, 3}) {
    int seen = 0;
    build.request.output.progress = [&](const PassProgress& progress) { seen = progress.kind; };
    build.request.output.stopRequested = [&] { return seen == stopAtTable; };
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kStopped);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before);
  }
}

}  // namespace
