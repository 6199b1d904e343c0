#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLine, Table) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
    std::string face = {}, directory = {}, base = {}, preview = {};
    bool listFaces = false, quiet = false, help = false;
  };
  const std::vector<Case> cases = {
      {{"--face", "WenQuanYi Micro Hei"}, "", "WenQuanYi Micro Hei"},
      {{"--face=宋体", "--dir", "/tmp/x", "--base=/b.vlm", "--preview", "p.png", "--quiet"},
       "", "宋体", "/tmp/x", "/b.vlm", "p.png", false, true},
      {{"--list-faces"}, "", "", "", "", "", true},
      {{"-h"}, "", "", "", "", "", false, false, true},
      {{}, "--face NAME (or --font-file FILE) is required"},
      {{"--dir", "/tmp"}, "--face NAME (or --font-file FILE) is required"},
      {{"--face"}, "--face needs a value"},
      {{"--face", "A", "--bogus"}, "unknown option '--bogus'"},
      {{"build"}, "unknown option 'build'"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments[0]);
    EXPECT_EQ(parsed.error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.face, c.face);
    EXPECT_EQ(parsed.options.directory, c.directory);
    EXPECT_EQ(parsed.options.baseFontFile, c.base);
    EXPECT_EQ(parsed.options.previewPng, c.preview);
    EXPECT_EQ(parsed.options.listFaces, c.listFaces);
    EXPECT_EQ(parsed.options.quiet, c.quiet);
    EXPECT_EQ(parsed.options.help, c.help);
  }
}

TEST(CommandLine, TableSizesAndShifts) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // a part of the error; empty: accepted
    std::vector<int> heights = {0, 0, 0}, shifts = {0, 0, 0};
  };
  const std::vector<Case> cases = {
      {{"--size", "20=22,24=26,64=60"}, "", {22, 26, 60}},
      {{"--shift=20=-1,64=2"}, "", {0, 0, 0}, {-1, 0, 2}},
      {{"--size", "20=1,24=48,64=128", "--shift", "20=-20,24=24,64=+64"}, "", {1, 48, 128}, {-20, 24, 64}},
      {{"--size", "20=0"}, "--size 20=0 is outside 1..40"},
      {{"--size", "64=129"}, "--size 64=129 is outside 1..128"},
      {{"--shift", "20=21"}, "--shift 20=21 is outside -20..20"},
      {{"--shift", "24=-25"}, "--shift 24=-25 is outside -24..24"},
      {{"--size", "32=30"}, "there is no 32 px table"},
      {{"--size", "20=22,20=23"}, "names the 20 px table twice"},
      {{"--size", "20=22,"}, "TABLE=PIXELS"},
      {{"--shift", "20=x"}, "TABLE=PIXELS"},
      {{"--shift", "20"}, "TABLE=PIXELS"},
      {{"--shift", "20=99999999999"}, "TABLE=PIXELS"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--face", "A face"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    SCOPED_TRACE(c.arguments.back());
    if (!c.error.empty()) {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
      continue;
    }
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(std::vector<int>(parsed.options.tableHeights, parsed.options.tableHeights + 3), c.heights);
    EXPECT_EQ(std::vector<int>(parsed.options.tableShifts, parsed.options.tableShifts + 3), c.shifts);
  }
}

}  // namespace
