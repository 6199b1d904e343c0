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
      {{}, "--face NAME is required"},
      {{"--dir", "/tmp"}, "--face NAME is required"},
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

}  // namespace
