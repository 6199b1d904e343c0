// Runs the velmora-fontbuild program as a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

struct ToolRun {
  int exitCode;
  std::string output;  // stdout and stderr together
};

ToolRun RunTool(const std::string& arguments) {
  const std::string command = std::string(VELMORA_FONTBUILD_PATH) + " " + arguments + " 2>&1";
  ToolRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(FontBuildCli, UsageErrorsExitWithTwo) {
  TempDir dir;
  WriteWholeFile(dir.file("plain"), "a file, not a directory");
  const std::vector<std::string> wrongUsages = {"", "--face", "--nope",
                                                "--face 'WenQuanYi Micro Hei' --dir " + dir.file("plain")};
  for (const std::string& arguments : wrongUsages) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.output;
    EXPECT_NE(run.output.find("velmora-fontbuild: "), std::string::npos);
  }
  const ToolRun help = RunTool("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--preview PNG"), std::string::npos);
}

TEST(FontBuildCli, ListsChineseFaces) {
  const ToolRun run = RunTool("--list-faces");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("WenQuanYi Micro Hei"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("DejaVu Sans\n"), std::string::npos) << "Latin-only faces are not listed";
}

TEST(FontBuildCli, BuildsWithReportAndPreview) {
  TempDir dir;
  // A missing output directory is made.
  const std::string out = dir.file("out/nested");
  const ToolRun run = RunTool("--face 'WenQuanYi Micro Hei' --dir " + out + " --preview " + dir.file("p.png"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\r\nok!!!\r\n\r\n"), std::string::npos) << "not a terminal: the pass's own output";
  EXPECT_NE(run.output.find("Table 3 (64 px): "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Font file: " + out + "/F_FONTJ.vlm"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(out + "/F_FONTJ.vlm").size(), 20113468u);
  EXPECT_FALSE(FileExists(out + "/DATA1"));
  const std::string png = ReadWholeFile(dir.file("p.png"));
  ASSERT_GT(png.size(), 100u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(FontBuildCli, BadBaseFileFailsWithOne) {
  TempDir dir;
  WriteWholeFile(dir.file("bad.vlm"), "not a font file");
  const ToolRun run = RunTool("--quiet --face 'WenQuanYi Micro Hei' --dir " + dir.path() + " --base " + dir.file("bad.vlm"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("is not the game's font file"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("恭喜"), std::string::npos);
}

}  // namespace
