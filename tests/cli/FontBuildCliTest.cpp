// Runs the velmora-fontbuild program as a script, a hurried user or a hostile one would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FontFileFixtures.h"
#include "TempDir.h"
#include "fontbuild/FontFileLayout.h"

namespace {

namespace fs = std::filesystem;
constexpr char kFace[] = "WenQuanYi Micro Hei";
constexpr char kOtherFace[] = "AR PL KaitiM GB";

struct ToolRun {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// The program speaks the user's language: these runs are in English whatever the machine's locale, unless
// a run names its own locale variables (`environment`, as `env` takes them).
constexpr char kEnglishLocale[] = "LC_ALL=C.UTF-8";

ToolRun RunTool(const std::string& arguments, const std::string& environment = kEnglishLocale) {
  const std::string command =
      "env " + environment + " " + std::string(VELMORA_FONTBUILD_PATH) + " " + arguments + " 2>&1";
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

// Starts the program with the given arguments; its output goes to stdoutFd (or nowhere).
pid_t Start(const std::vector<std::string>& arguments, int stdoutFd = -1) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int nowhere = open("/dev/null", O_WRONLY);
  dup2(stdoutFd >= 0 ? stdoutFd : nowhere, STDOUT_FILENO);
  dup2(nowhere, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(VELMORA_FONTBUILD_PATH)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  setenv("LC_ALL", "C.UTF-8", 1);
  execv(VELMORA_FONTBUILD_PATH, argv.data());
  _exit(127);
}

int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// The font file a complete build with a face gives, made once.
const std::string& ReferenceBuild(const std::string& face) {
  static std::map<std::string, std::string> built;
  static TempDir dir;
  if (!built.count(face)) {
    const std::string out = dir.file(std::to_string(built.size()));
    EXPECT_EQ(Wait(Start({"--quiet", "--face", face, "--dir", out})), 0);
    built[face] = ReadWholeFile(out + "/F_FONTJ.vlm");
    EXPECT_EQ(built[face].size(), 20113468u);
  }
  return built[face];
}

std::vector<std::string> WorkingDirectories(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".velmora-build-", 0) == 0 || name.find(".new-") != std::string::npos) found.push_back(name);
  }
  return found;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(FontBuildCli, UsageErrorsExitWithTwo) {
  TempDir dir;
  WriteWholeFile(dir.file("plain"), "a file, not a directory");
  WriteWholeFile(dir.file("base.vlm"), "only read");
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const std::string build = std::string("--face '") + kFace + "' --dir " + dir.path();
  const std::vector<std::string> wrongUsages = {
      "",
      "--face",
      "--nope",
      "--face x",
      std::string("--face '") + kFace + "' --dir " + dir.file("plain"),
      build + " --preview " + dir.file("F_FONTJ.vlm"),
      build + " --preview " + dir.path() + "/./F_FONTJ.vlm",
      build + " --base " + dir.file("base.vlm") + " --preview " + dir.file("base.vlm"),
      build + " --preview " + dir.path(),
      build + " --preview " + dir.file("fifo"),
  };
  for (const std::string& arguments : wrongUsages) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.output;
    EXPECT_NE(run.output.find("velmora-fontbuild: "), std::string::npos);
  }
  EXPECT_EQ(ReadWholeFile(dir.file("base.vlm")), "only read");
  EXPECT_FALSE(FileExists(dir.file("F_FONTJ.vlm")));
  // A folder that cannot be made says why.
  for (const auto& [folder, reason] : {std::pair{dir.file("plain"), "a file of that name is in the way"},
                                       std::pair{dir.file("plain/below"), "no such folder"}}) {
    const ToolRun run = RunTool(std::string("--face '") + kFace + "' --dir " + folder);
    EXPECT_NE(run.output.find("'" + folder + "' is not a directory and cannot be made one: " + reason),
              std::string::npos)
        << run.output;
  }
  const ToolRun help = RunTool("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--preview PNG"), std::string::npos);
}

// The user's language, as the C library finds the messages' locale: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG; Chinese when it starts with "zh".
TEST(FontBuildCli, SpeaksTheUsersLanguage) {
  struct Case {
    const char* environment;
    bool chinese;
  };
  const Case cases[] = {
      {"-u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8", true},
      {"-u LC_ALL -u LC_MESSAGES LANG=C", false},
      {"-u LC_ALL -u LC_MESSAGES -u LANG", false},
      {"LC_ALL=zh_CN.UTF-8 LANG=C", true},
      {"LC_ALL= LC_MESSAGES=C LANG=zh_CN.UTF-8", false},
      {"LC_ALL= LC_MESSAGES=zh_TW.UTF-8 LANG=en_US.UTF-8", true},
  };
  for (const Case& c : cases) {
    const ToolRun help = RunTool("--help", c.environment);
    EXPECT_EQ(help.exitCode, 0) << c.environment;
    EXPECT_EQ(help.output.rfind(c.chinese ? "用法：velmora-fontbuild --face NAME" : "Usage: velmora-fontbuild", 0), 0u)
        << c.environment << "\n" << help.output;
    const ToolRun wrong = RunTool("--nope", c.environment);
    EXPECT_EQ(wrong.exitCode, 2) << c.environment;
    EXPECT_EQ(wrong.output, c.chinese ? "velmora-fontbuild: 未知的选项“--nope”\n用“velmora-fontbuild --help”查看用法。\n"
                                      : "velmora-fontbuild: unknown option '--nope'\nTry 'velmora-fontbuild --help'.\n")
        << c.environment;
  }
}

// A build's report, a refused face and a failed build, in Chinese; the pass's own dots and ok!!! as they are.
// Faces are named as --list-faces names them in Chinese: by their Chinese names where they have one.
TEST(FontBuildCli, ReportsInChinese) {
  const std::string chinese = "-u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8";
  TempDir dir;
  // A fallback face that lacks some of what the face lacks: more than one face draws them.
  const ToolRun run = RunTool(std::string("--face '") + kOtherFace +
                                  "' --fallback 'AR PL UMing CN' --size 20=22 --shift 24=-1 --bold --dir " +
                                  dir.path() + " --preview " + dir.file("preview.png"),
                              chinese);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Occurrences(run.output, "\r\nok!!!\r\n\r\n"), 3u);
  for (const std::string& line : {
           std::string("字体：") + kOtherFace + "（绘制用 文鼎ＰＬ简中楷）\n",
           std::string("字形：粗体\n"),
           std::string("字体“文鼎ＰＬ简中楷”缺少游戏所用的 4605 个字中的 "),
           std::string("（--verbose 会列出这些字）\n"),
           std::string("字形表 1（20 像素，按 22 像素画）：画了 4893 个格子，其中 "),
           std::string("字形表 2（24 像素，上移 1 像素）：画了 4893 个格子"),
           std::string("字形表 3（64 像素）：画了 4893 个格子"),
           std::string("个由补字字体画（"),
           "字体文件：" + dir.file("F_FONTJ.vlm") + "\n",
           "预览图：" + dir.file("preview.png") + "\n",
       }) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  EXPECT_NE(run.output.find("\n用时："), std::string::npos) << run.output;
  // The line about what the face lacks names every face the table lines say drew some of it.
  const size_t lacksAt = run.output.find("缺少游戏所用的");
  ASSERT_NE(lacksAt, std::string::npos) << run.output;
  const std::string lacks = run.output.substr(lacksAt, run.output.find('\n', lacksAt) - lacksAt);
  std::set<std::string> drew;
  for (size_t at = 0; (at = run.output.find("个由补字字体画（", at)) != std::string::npos;) {
    at += std::string("个由补字字体画（").size();
    const std::string faces = run.output.substr(at, run.output.find("）\n", at) - at);
    for (size_t start = 0; start < faces.size();) {
      const size_t end = std::min(faces.find("、", start), faces.size());
      const std::string item = faces.substr(start, end - start);  // "AR PL UMing CN 514 个"
      drew.insert(item.substr(0, item.rfind(' ', item.size() - std::string(" 个").size() - 1)));
      start = end == faces.size() ? end : end + std::string("、").size();
    }
  }
  EXPECT_GE(drew.size(), 2u) << run.output;
  const std::string listed = "\n" + RunTool("--list-faces", chinese).output;
  EXPECT_NE(listed.find("\n文鼎ＰＬ简中楷\n"), std::string::npos) << listed;
  for (const std::string& face : drew) {
    EXPECT_NE(lacks.find("“" + face + "”（"), std::string::npos) << face << "\n" << lacks;
    EXPECT_NE(listed.find("\n" + face + "\n"), std::string::npos) << face << " as --list-faces names it\n"
                                                                  << listed;
  }
  for (const char* english : {"Face:", "Table ", "glyphs drawn", "Font file:", "Time:", "lacks"}) {
    EXPECT_EQ(run.output.find(english), std::string::npos) << english << "\n" << run.output;
  }

  const ToolRun notInstalled = RunTool("--face 'Microsoft YaHei' --dir " + dir.path(), chinese);
  EXPECT_EQ(notInstalled.exitCode, 2);
  EXPECT_EQ(notInstalled.output.rfind("velmora-fontbuild: 字体 Microsoft YaHei 没有安装", 0), 0u) << notInstalled.output;

  const ToolRun noChinese = RunTool("--face 'DejaVu Sans' --dir " + dir.path(), chinese);
  EXPECT_EQ(noChinese.exitCode, 2);
  EXPECT_NE(noChinese.output.find("没有游戏所用的汉字；用 --list-faces 可以看到有这些字的字体\n"), std::string::npos)
      << noChinese.output;

  const ToolRun badTable = RunTool(std::string("--face '") + kFace + "' --size 30=22", chinese);
  EXPECT_EQ(badTable.exitCode, 2);
  EXPECT_NE(badTable.output.find("--size：没有 30 像素的字形表（只有 20、24、64）"), std::string::npos) << badTable.output;

  TempDir game;
  const ToolRun nothingToRestore = RunTool("--restore " + game.path(), chinese);
  EXPECT_EQ(nothingToRestore.exitCode, 1);
  EXPECT_NE(nothingToRestore.output.find("velmora-fontbuild: " + game.path() +
                                         " 里没有 F_FONTJ.vlm，也没有保留的原版"),
            std::string::npos)
      << nothingToRestore.output;
  EXPECT_NE(nothingToRestore.output.find(" 没有改动\n"), std::string::npos) << nothingToRestore.output;
}

TEST(FontBuildCli, ListsChineseFaces) {
  const ToolRun run = RunTool("--list-faces");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find(kFace), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("DejaVu Sans\n"), std::string::npos) << "Latin-only faces are not listed";
}

// The game folders of a fabricated home's Steam library, one a line; none found is exit code 1 and says
// where the game is.
TEST(FontBuildCli, FindGameListsTheFoldersOfTheHomesSteamLibraries) {
  TempDir home;
  const std::string game = home.path() + "/.local/share/Steam/steamapps/common/游戏 Game/data";
  fs::create_directories(game);
  WriteWholeFile(game + "/F_FONTJ.vlm", std::string("\x98\x1E\0\0", 4));
  fs::resize_file(game + "/F_FONTJ.vlm", 20113468);
  const ToolRun found = RunTool("--find-game", std::string(kEnglishLocale) + " HOME=" + home.path());
  EXPECT_EQ(found.exitCode, 0) << found.output;
  EXPECT_EQ(found.output, fs::canonical(game).string() + "\n");

  TempDir empty;
  const ToolRun none = RunTool("--find-game", "LC_ALL=zh_CN.UTF-8 HOME=" + empty.path());
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.output.find("在 Steam 库中没有找到存有游戏 F_FONTJ.vlm 的文件夹"), std::string::npos) << none.output;
  EXPECT_EQ(RunTool("--find-game --find-game").exitCode, 2);
}

// A face is judged by the characters its own glyphs hold, never by the languages fontconfig tags it with:
// Droid Sans Fallback is tagged for Japanese and Traditional Chinese only, yet holds most of the game's.
TEST(FontBuildCli, AFaceIsJudgedByTheCharactersItHolds) {
  constexpr char kUntagged[] = "Droid Sans Fallback";
  constexpr char kUntaggedFile[] = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  TempDir dir;
  EXPECT_NE(RunTool("--list-faces").output.find(std::string("\n") + kUntagged + "\n"), std::string::npos);

  const ToolRun byName = RunTool(std::string("--face '") + kUntagged + "' --dir " + dir.file("name"));
  ASSERT_EQ(byName.exitCode, 0) << byName.output;
  EXPECT_NE(byName.output.find(std::string("Face: ") + kUntagged + " (drawn with " + kUntagged + ")"),
            std::string::npos)
      << byName.output;
  const ToolRun byFile = RunTool(std::string("--font-file ") + kUntaggedFile + " --dir " + dir.file("file"));
  ASSERT_EQ(byFile.exitCode, 0) << byFile.output;
  EXPECT_NE(byFile.output.find(std::string("Face: ") + kUntagged + ", face 1 of " + kUntaggedFile +
                               " (drawn with " + kUntagged + ")"),
            std::string::npos)
      << byFile.output;
  const std::string built = ReadWholeFile(dir.file("name/F_FONTJ.vlm"));
  EXPECT_TRUE(built == ReadWholeFile(dir.file("file/F_FONTJ.vlm")));
  EXPECT_FALSE(built == ReferenceBuild("Noto Sans CJK SC")) << "not drawn with the default fallback face";

  // A face without any of the game's Chinese characters is still refused, by name and by file alike.
  for (const std::string& face :
       {std::string("--face 'DejaVu Sans'"),
        std::string("--font-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}) {
    const ToolRun refused = RunTool(face + " --dir " + dir.file("latin"));
    EXPECT_EQ(refused.exitCode, 2) << face << "\n" << refused.output;
    EXPECT_NE(refused.output.find("the face DejaVu Sans has none of the Chinese characters the game uses"),
              std::string::npos)
        << refused.output;
  }
  EXPECT_FALSE(FileExists(dir.file("latin/F_FONTJ.vlm")));
}

TEST(FontBuildCli, BuildsWithReportAndPreview) {
  TempDir dir;
  // A missing output directory is made.
  const std::string out = dir.file("out/nested");
  const ToolRun run =
      RunTool(std::string("--face '") + kFace + "' --dir " + out + " --preview " + dir.file("p.png"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\r\nok!!!\r\n\r\n"), std::string::npos) << "not a terminal: the pass's own output";
  EXPECT_NE(run.output.find("Table 3 (64 px): "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Font file: " + out + "/F_FONTJ.vlm"), std::string::npos);
  EXPECT_EQ(run.output.find("工具的相同目录"), std::string::npos) << "the window's words are not the command line's";
  EXPECT_TRUE(ReadWholeFile(out + "/F_FONTJ.vlm") == ReferenceBuild(kFace));
  EXPECT_EQ(fs::directory_iterator(out)->path().filename(), "F_FONTJ.vlm") << "nothing else is left";
  EXPECT_TRUE(WorkingDirectories(dir.path()).empty());
  const std::string png = ReadWholeFile(dir.file("p.png"));
  ASSERT_GT(png.size(), 100u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// Settings within their limits that shift every table out of its cells build a font without a character
// in it: refused, in words that name the table and the adjustment, and the font in place is kept.
TEST(FontBuildCli, SettingsThatLeaveATableWithoutInkAreRefused) {
  TempDir dir;
  WriteWholeFile(dir.file("F_FONTJ.vlm"), ReferenceBuild(kFace));
  const std::string build =
      std::string("--face '") + kFace + "' --dir " + dir.path() + " --shift 20=20,24=-24,64=64";
  const ToolRun run = RunTool(build);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("the 20 px table's adjustment (20 px down) leaves "), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("glyphs drawn"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("F_FONTJ.vlm was left as it was"), std::string::npos) << run.output;
  const ToolRun chinese = RunTool(build, "LC_ALL=zh_CN.UTF-8");
  EXPECT_EQ(chinese.exitCode, 1) << chinese.output;
  EXPECT_NE(chinese.output.find("20 像素表的调整（下移 20 像素）让用字体 WenQuanYi Micro Hei 画的 "),
            std::string::npos)
      << chinese.output;
  EXPECT_TRUE(ReadWholeFile(dir.file("F_FONTJ.vlm")) == ReferenceBuild(kFace));
  EXPECT_TRUE(WorkingDirectories(dir.path()).empty());
}

TEST(FontBuildCli, TableSettingsAtTheirDefaultsChangeNoByte) {
  TempDir dir;
  const ToolRun run = RunTool(std::string("--face '") + kFace + "' --dir " + dir.path() +
                              " --size 20=20,24=24,64=64 --shift 20=0,24=0,64=0 --contrast 20=0,24=0 --weight 64=0");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Table 1 (20 px, drawn at 20 px): "), std::string::npos) << run.output;
  EXPECT_TRUE(ReadWholeFile(dir.file("F_FONTJ.vlm")) == ReferenceBuild(kFace));

  const ToolRun refused = RunTool(std::string("--face '") + kFace + "' --dir " + dir.path() + " --shift 64=65");
  EXPECT_EQ(refused.exitCode, 2) << refused.output;
  EXPECT_NE(refused.output.find("--shift 64=65 is outside -64..64"), std::string::npos) << refused.output;
  for (const auto& [arguments, words] : {std::pair{"--contrast 20=+4", "--contrast 20=4 is outside -3..3"},
                                         {"--weight 24=-1", "--weight 24=-1 is outside 0..3"},
                                         {"--fallback-match no", "--fallback-match takes on or off, not 'no'"}}) {
    const ToolRun out = RunTool(std::string("--face '") + kFace + "' --dir " + dir.path() + " " + arguments);
    EXPECT_EQ(out.exitCode, 2) << out.output;
    EXPECT_NE(out.output.find(words), std::string::npos) << out.output;
  }
}

// The cells of a table in a font file, one string a code slot.
std::vector<std::string> TableCells(const std::string& file, const fontfile::GlyphTable& table) {
  std::vector<std::string> cells;
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot)
    cells.push_back(file.substr(fontfile::CodeCellOffset(table, slot), table.cellBytes));
  return cells;
}

TEST(FontBuildCli, AMatchedFallbackIsReportedAsTheSizeAndShiftThatDrawItAlone) {
  TempDir dir;
  const std::string pair = std::string("--face '") + kOtherFace + "' --fallback 'Noto Sans CJK SC' --verbose";
  const ToolRun matched = RunTool(pair + " --dir " + dir.file("matched"));
  ASSERT_EQ(matched.exitCode, 0) << matched.output;
  const std::string line =
      "Fallback Noto Sans CJK SC matched: --size 20=25,24=30,64=83 --shift 20=-3,24=-5,64=-14\n";
  EXPECT_NE(matched.output.find(line), std::string::npos) << matched.output;
  const ToolRun off = RunTool(pair + " --fallback-match off --dir " + dir.file("off"));
  ASSERT_EQ(off.exitCode, 0) << off.output;
  EXPECT_EQ(off.output.find(" matched: "), std::string::npos) << off.output;
  const ToolRun alone = RunTool("--face 'Noto Sans CJK SC' --quiet --size 20=25,24=30,64=83 "
                                "--shift 20=-3,24=-5,64=-14 --dir " + dir.file("alone"));
  ASSERT_EQ(alone.exitCode, 0) << alone.output;

  // The cells the match changed are the fallback face's own at the reported size and shift: at least as
  // many as the report says it drew, at most as many as all fallback faces drew (a character it lacks
  // may come out the same from the next face).
  const std::string withMatch = ReadWholeFile(dir.file("matched/F_FONTJ.vlm"));
  const std::string withoutMatch = ReadWholeFile(dir.file("off/F_FONTJ.vlm"));
  const std::string faceAlone = ReadWholeFile(dir.file("alone/F_FONTJ.vlm"));
  const char* const countedAs = "fallback faces (Noto Sans CJK SC ";  // a table line's count
  const size_t counted = matched.output.find(countedAs);
  ASSERT_NE(counted, std::string::npos) << matched.output;
  const int drawn = std::stoi(matched.output.substr(counted + std::strlen(countedAs)));
  const size_t all = matched.output.find(" from fallback faces");
  ASSERT_NE(all, std::string::npos);
  const int fromFallbacks = std::stoi(matched.output.substr(matched.output.rfind(", ", all) + 2));
  for (const fontfile::GlyphTable& table : fontfile::kGlyphTables) {
    SCOPED_TRACE(table.cellPixels);
    const std::vector<std::string> a = TableCells(withMatch, table), b = TableCells(withoutMatch, table),
                                   c = TableCells(faceAlone, table);
    int sameAsAlone = 0;
    for (size_t slot = 0; slot < a.size(); ++slot) {
      if (a[slot] != b[slot] && a[slot] == c[slot]) ++sameAsAlone;
    }
    EXPECT_GE(sameAsAlone, drawn);
    EXPECT_LE(sameAsAlone, fromFallbacks);
  }
}

constexpr char kFaceFile[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A font configuration that knows only a Latin face: no Chinese face is installed.
std::string LatinOnlyFontConfig(const TempDir& dir) {
  fs::create_directory(dir.file("fonts"));
  fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir.file("fonts/DejaVuSans.ttf"));
  WriteWholeFile(dir.file("fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + dir.file("fonts") +
                                             "</dir><cachedir>" + dir.file("cache") + "</cachedir></fontconfig>\n");
  return dir.file("fonts.conf");
}

TEST(FontBuildCli, AFontFileDrawsAsItsInstalledFaceDoes) {
  TempDir dir;
  const ToolRun run = RunTool(std::string("--font-file ") + kFaceFile + " --dir " + dir.file("out"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(std::string("Face: ") + kFace + ", face 1 of " + kFaceFile), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Note:"), std::string::npos) << "the file's own face drew";
  EXPECT_TRUE(ReadWholeFile(dir.file("out/F_FONTJ.vlm")) == ReferenceBuild(kFace));

  // Where no Chinese face is installed, a copy of the file elsewhere still gives the very same bytes.
  const std::string config = LatinOnlyFontConfig(dir);
  fs::copy_file(kFaceFile, dir.file("downloaded.ttc"));
  const std::string latinOnly = "FONTCONFIG_FILE=" + config + " ";
  const std::string command = latinOnly + VELMORA_FONTBUILD_PATH + " --quiet --font-file " + dir.file("downloaded.ttc") +
                              " --dir " + dir.file("alone") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(ReadWholeFile(dir.file("alone/F_FONTJ.vlm")) == ReferenceBuild(kFace));
  const std::string byName = latinOnly + VELMORA_FONTBUILD_PATH + " --quiet --face '" + kFace + "' --dir " +
                             dir.file("name") + " >/dev/null 2>&1";
  std::system(byName.c_str());
  EXPECT_FALSE(ReadWholeFile(dir.file("name/F_FONTJ.vlm")) == ReferenceBuild(kFace)) << "the name alone finds nothing";

  // The other face of the collection is another face.
  const ToolRun mono = RunTool(std::string("--font-file ") + kFaceFile + " --face-index 1 --dir " + dir.file("mono"));
  ASSERT_EQ(mono.exitCode, 0) << mono.output;
  EXPECT_NE(mono.output.find("Face: WenQuanYi Micro Hei Mono, face 2 of "), std::string::npos) << mono.output;
}

TEST(FontBuildCli, AFileThatIsNoUsableFontIsAUsageError) {
  TempDir dir;
  WriteWholeFile(dir.file("notes.ttf"), "not a font at all, only some words");
  const std::string out = " --dir " + dir.file("out");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--font-file " + dir.file("notes.ttf"), "is not a font file"},
      {"--font-file " + dir.file("missing.ttf"), "no such file"},
      {std::string("--font-file ") + kFaceFile + " --face-index 2", "has no face 3 (it holds only 2 faces)"},
      {std::string("--font-file ") + kFaceFile + " --face-index -1", "--face-index takes a face number"},
      {std::string("--font-file ") + kFaceFile + " --face '" + kFace + "'", "exclude each other"},
      {"--face-index 1 --face x", "--face-index needs --font-file"},
  };
  for (const auto& [arguments, words] : cases) {
    const ToolRun run = RunTool(arguments + out);
    EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(words), std::string::npos) << run.output;
  }
  EXPECT_FALSE(FileExists(dir.file("out/F_FONTJ.vlm")));
}

// A preview picture (grey) read back: its rows of pixels.
std::vector<std::vector<uint8_t>> PreviewRows(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  std::vector<std::vector<uint8_t>> rows;
  for (uint32_t y = 0; y < image.height; ++y)
    rows.emplace_back(pixels.begin() + y * image.width, pixels.begin() + (y + 1) * image.width);
  return rows;
}

// The preview's labels are drawn in the tool's own label face, never in the face built, whose metrics may
// be anything (one of 16 units to the em drew its name across the picture). A Hei and a Kai face given the
// same family name build two previews with the same label and the same base cells above the first
// table's new ones.
TEST(FontBuildCli, PreviewLabelsAreNeverDrawnInTheFaceBuilt) {
  TempDir dir;
  std::vector<std::vector<std::vector<uint8_t>>> previews;
  for (const char* file : {kFaceFile, "/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf"}) {
    const std::string name = std::to_string(previews.size());
    WriteWholeFile(dir.file(name + ".ttc"),
                   fontfixture::Text(fontfixture::WithFamilyName(fontfixture::Bytes(ReadWholeFile(file)), 0,
                                                                 u"Velmora Label Test")));
    const ToolRun run = RunTool("--font-file " + dir.file(name + ".ttc") + " --dir " + dir.file(name) +
                                " --preview " + dir.file(name + ".png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    previews.push_back(PreviewRows(dir.file(name + ".png")));
  }
  const size_t labelAndBaseRow = 6 + (14 + 4) + 20 + 6;
  ASSERT_GE(previews[0].size(), labelAndBaseRow);
  ASSERT_GE(previews[1].size(), labelAndBaseRow);
  for (size_t y = 0; y < labelAndBaseRow; ++y) ASSERT_TRUE(previews[0][y] == previews[1][y]) << "row " << y;
  EXPECT_FALSE(previews[0] == previews[1]) << "the faces drew their cells alike";
}

// A downloaded font names itself: its name is shown, never obeyed, and a name that names nothing is refused.
TEST(FontBuildCli, AFontsNameCannotForgeTheReport) {
  TempDir dir;
  const std::vector<uint8_t> font = fontfixture::Bytes(ReadWholeFile(kFaceFile));
  auto named = [&](const std::string& file, const std::u16string& family) {
    WriteWholeFile(dir.file(file), fontfixture::Text(fontfixture::WithFamilyName(font, 0, family)));
    return dir.file(file);
  };
  const ToolRun forged = RunTool("--font-file " + named("newline.ttc", u"Evil\nFace: Injected Line\x1b]0;owned\x07\x1b[2J") +
                                 " --dir " + dir.file("out"));
  ASSERT_EQ(forged.exitCode, 0) << forged.output;
  EXPECT_EQ(forged.output.find("\nFace: Injected Line"), std::string::npos) << forged.output;
  EXPECT_EQ(forged.output.find('\x1b'), std::string::npos) << forged.output;
  EXPECT_NE(forged.output.find("Face: Evil\\nFace: Injected Line\\x1b]0;owned\\x07\\x1b[2J, face 1 of "),
            std::string::npos)
      << forged.output;

  const std::vector<std::pair<std::u16string, std::string>> refused = {
      {std::u16string(u"Evil\0Face", 9), "has a family name with a NUL character in it"},
      {u"   ", "has an empty family name"},
  };
  for (const auto& [family, words] : refused) {
    const ToolRun run = RunTool("--font-file " + named("refused.ttc", family) + " --dir " + dir.file("refused"));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(words), std::string::npos) << run.output;
  }
  EXPECT_FALSE(FileExists(dir.file("refused/F_FONTJ.vlm")));

  // What the player types is shown as typed, control characters made visible.
  const ToolRun face = RunTool("--face \"$(printf 'No\\033[2JSuch\\nFace')\" --dir " + dir.file("refused"));
  EXPECT_EQ(face.exitCode, 2) << face.output;
  EXPECT_NE(face.output.find("No\\x1b[2JSuch\\nFace is not installed"), std::string::npos) << face.output;
  const ToolRun vertical = RunTool(std::string("--face '@@@@@") + kFace + "' --dir " + dir.file("refused"));
  EXPECT_EQ(vertical.exitCode, 2) << vertical.output;
  EXPECT_NE(vertical.output.find("@@@@" + std::string(kFace) + " is not installed"), std::string::npos)
      << vertical.output;
}

// The game's own font file: the carried one with a mark in a half-width cell, which no build redraws.
std::string GameFontFile(const TempDir& dir) {
  const std::string carried = dir.file("carried");
  EXPECT_EQ(Wait(Start({"--quiet", "--face", kFace, "--dir", carried})), 0);
  std::string game = ReadWholeFile(carried + "/F_FONTJ.vlm");
  game[15668] = 0x5A;
  return game;
}

// A game's folder in dir holding `game` as its F_FONTJ.vlm; its path.
std::string GameFolderWith(const TempDir& dir, const std::string& game) {
  const std::string gameDir = dir.file("game");
  fs::create_directory(gameDir);
  WriteWholeFile(gameDir + "/F_FONTJ.vlm", game);
  return gameDir;
}

TEST(FontBuildCli, InstallKeepsTheOriginalOnceAndRestorePutsItBack) {
  TempDir dir;
  const std::string game = GameFontFile(dir);
  const std::string gameDir = GameFolderWith(dir, game);
  WriteWholeFile(dir.file("base.vlm"), game);
  // What a build of each face from the game's file gives.
  for (const char* face : {kFace, kOtherFace}) {
    ASSERT_EQ(Wait(Start({"--quiet", "--face", face, "--base", dir.file("base.vlm"), "--dir", dir.file(face)})), 0);
  }

  const ToolRun first = RunTool(std::string("--face '") + kFace + "' --install " + gameDir);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("Original kept: " + gameDir + "/F_FONTJ.vlm.orig"), std::string::npos) << first.output;
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm.orig") == game);
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == ReadWholeFile(dir.file(kFace) + "/F_FONTJ.vlm"));

  // A second install with another face starts from the original again, and keeps it as it is.
  const ToolRun second = RunTool(std::string("--face '") + kOtherFace + "' --install " + gameDir);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("Original kept"), std::string::npos);
  EXPECT_NE(second.output.find("Started from: " + gameDir + "/F_FONTJ.vlm.orig"), std::string::npos);
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == ReadWholeFile(dir.file(kOtherFace) + "/F_FONTJ.vlm"));
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm.orig") == game);

  const ToolRun restore = RunTool("--restore " + gameDir);
  ASSERT_EQ(restore.exitCode, 0) << restore.output;
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == game);
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm.orig") == game) << "the original stays";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(gameDir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"F_FONTJ.vlm", "F_FONTJ.vlm.orig", "F_FONTJ.vlm.velmora"}))
      << "nothing else is left but the record";
}

// A player who once copied a build of ours over the game's file by hand: keeping that file as the
// original would make the way back lead to it, so the install stops and says why.
TEST(FontBuildCli, InstallRefusesToKeepAFileOfOurOwnAsTheOriginal) {
  TempDir dir;
  const std::string ours = dir.file("ours");
  ASSERT_EQ(Wait(Start({"--quiet", "--face", kFace, "--dir", ours})), 0);
  const std::string gameDir = dir.file("game");
  fs::create_directory(gameDir);
  const std::string made = ReadWholeFile(ours + "/F_FONTJ.vlm");
  WriteWholeFile(gameDir + "/F_FONTJ.vlm", made);

  const ToolRun install = RunTool(std::string("--face '") + kOtherFace + "' --install " + gameDir);
  EXPECT_NE(install.exitCode, 0) << install.output;
  EXPECT_NE(install.output.find("was made by this tool"), std::string::npos) << install.output;
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == made) << "the file is left as it was";
  EXPECT_FALSE(fs::exists(gameDir + "/F_FONTJ.vlm.orig"));
}

// Whether a run's temporary file (NEW inside a working directory) is in directory now.
bool TemporaryFileIn(const std::string& directory) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (entry.path().filename().string().rfind(".velmora-build-", 0) == 0 &&
        fs::exists(entry.path() / "NEW", error)) {
      return true;
    }
  }
  return false;
}

// Starts the program and kills it the moment its temporary file appears in directory; true when the
// killed run left its working directory behind.
bool KilledWhileWritingTemporary(const std::vector<std::string>& arguments, const std::string& directory) {
  const pid_t child = Start(arguments);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    seen = TemporaryFileIn(directory);
    if (!seen && waitpid(child, nullptr, WNOHANG) == child) return false;
  }
  kill(child, SIGKILL);
  Wait(child);
  return seen && !WorkingDirectories(directory).empty();
}

// Keeping the original and putting it back write 20 MB each: a kill meanwhile leaves a temporary file,
// which the next run of either removes.
TEST(FontBuildCli, TheNextRunRemovesWhatAKilledInstallOrRestoreLeft) {
  TempDir dir;
  const std::string game = GameFontFile(dir);
  const std::string gameDir = dir.file("game");
  fs::create_directory(gameDir);
  // Another face than the one the game file was drawn with, so that the install differs from the original.
  const std::vector<std::string> install = {"--quiet", "--face", kOtherFace, "--install", gameDir};
  const std::vector<std::string> restore = {"--quiet", "--restore", gameDir};
  const std::vector<std::string> clean = {"F_FONTJ.vlm", "F_FONTJ.vlm.orig", "F_FONTJ.vlm.velmora"};
  auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(gameDir)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  };
  // The first install, killed while it keeps the original; then one that finishes.
  bool killed = false;
  for (int attempt = 0; attempt < 10 && !killed; ++attempt) {
    fs::remove(gameDir + "/F_FONTJ.vlm.orig");
    WriteWholeFile(gameDir + "/F_FONTJ.vlm", game);
    killed = KilledWhileWritingTemporary(install, gameDir);
  }
  ASSERT_TRUE(killed) << "no install was killed while keeping the original";
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == game);
  ASSERT_EQ(Wait(Start(install)), 0);
  EXPECT_EQ(names(), clean);
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm.orig") == game);

  // A restore writes only over the tool's font: each attempt starts from the installed one.
  const std::string installed = ReadWholeFile(gameDir + "/F_FONTJ.vlm");
  killed = false;
  for (int attempt = 0; attempt < 10 && !killed; ++attempt) {
    WriteWholeFile(gameDir + "/F_FONTJ.vlm", installed);
    killed = KilledWhileWritingTemporary(restore, gameDir);
  }
  ASSERT_TRUE(killed) << "no restore was killed while writing";
  ASSERT_EQ(Wait(Start(restore)), 0);
  EXPECT_EQ(names(), clean);
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == game);
}

// --status says what the one decision found, in the user's language; a folder that cannot be read is 1.
TEST(FontBuildCli, StatusSaysWhatTheGameFolderHolds) {
  TempDir dir;
  const std::string game = GameFontFile(dir);
  const std::string gameDir = GameFolderWith(dir, game);
  const std::string chinese = "-u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8";
  auto status = [&](const std::string& environment = kEnglishLocale) {
    return RunTool("--status " + gameDir, environment);
  };
  EXPECT_EQ(status().output, gameDir + "/F_FONTJ.vlm: the game's original font file\n");
  EXPECT_EQ(status(chinese).output, gameDir + "/F_FONTJ.vlm：游戏的原版字体\n");

  ASSERT_EQ(RunTool(std::string("--quiet --face '") + kFace + "' --size 20=22 --bold --install " + gameDir)
                .exitCode,
            0);
  ToolRun run = status();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, gameDir + "/F_FONTJ.vlm: the tool's font is installed (" + kFace +
                            ", bold, 20 px table, drawn at 22 px); the original is kept in " + gameDir +
                            "/F_FONTJ.vlm.orig\n");
  run = status(chinese);
  EXPECT_NE(
      run.output.find("：已装入本工具的字体（" + std::string(kFace) + "、粗体、20 像素表，按 22 像素画）"),
      std::string::npos)
      << run.output;
  // A collection's face is counted from 1 in both languages, as the window counts it.
  ASSERT_EQ(RunTool(std::string("--quiet --font-file ") + kFaceFile + " --face-index 1 --install " + gameDir)
                .exitCode,
            0);
  run = status();
  EXPECT_NE(run.output.find(std::string(", face 2 of ") + kFaceFile + ")"), std::string::npos) << run.output;
  run = status(chinese);
  EXPECT_NE(run.output.find(std::string("，") + kFaceFile + " 中的第 2 个字体）"), std::string::npos)
      << run.output;

  std::string update = game;
  update[15669] = 0x33;
  WriteWholeFile(gameDir + "/F_FONTJ.vlm", update);
  run = status();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("changed since the tool installed its font (most likely a game update)"),
            std::string::npos)
      << run.output;

  fs::remove(gameDir + "/F_FONTJ.vlm");
  EXPECT_NE(status().output.find("F_FONTJ.vlm: missing; the original is kept in "), std::string::npos);
  fs::remove(gameDir + "/F_FONTJ.vlm.orig");
  run = status();
  EXPECT_EQ(run.exitCode, 0) << "a folder without a game font file is a decided state";
  EXPECT_EQ(run.output, gameDir + ": not usable: there is no F_FONTJ.vlm in " + gameDir +
                            ", and no original kept there\n");

  run = RunTool("--status " + dir.file("nowhere"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot work in the folder"), std::string::npos) << run.output;
  EXPECT_EQ(RunTool("--status " + gameDir + " --bold").exitCode, 2);
  EXPECT_EQ(RunTool("--status").exitCode, 2);
}

// A build put into an installed folder without --install (--dir, or an install whose record could not be
// written) is known by its cells as the tool's own: installed, not a game update, restorable as it is.
TEST(FontBuildCli, AToolBuildPutIntoAnInstalledFolderIsNoGameUpdate) {
  TempDir dir;
  const std::string game = GameFontFile(dir);
  const std::string gameDir = GameFolderWith(dir, game);
  WriteWholeFile(dir.file("base.vlm"), game);
  ASSERT_EQ(RunTool(std::string("--quiet --face '") + kOtherFace + "' --install " + gameDir).exitCode, 0);
  for (const std::string& build : {std::string(" --dir ") + gameDir,
                                   " --base " + dir.file("base.vlm") + " --size 24=26 --dir " + gameDir}) {
    SCOPED_TRACE(build);
    ASSERT_EQ(RunTool(std::string("--quiet --face '") + kFace + "'" + build).exitCode, 0);
    const ToolRun status = RunTool("--status " + gameDir);
    EXPECT_EQ(status.output, gameDir + "/F_FONTJ.vlm: a font made by this tool is in place (the choice that made "
                                       "it is not recorded); the original is kept in " +
                                 gameDir + "/F_FONTJ.vlm.orig (--restore puts it back)\n");
    const ToolRun restore = RunTool("--restore " + gameDir);
    EXPECT_EQ(restore.exitCode, 0) << restore.output;
    EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == game);
  }
}

// A game update found by --install: the current file becomes the original, the earlier one is kept as
// .previous, and the report says so; --restore then refuses to undo the update unless forced.
TEST(FontBuildCli, InstallAfterAGameUpdateTakesTheNewFileAsTheOriginal) {
  TempDir dir;
  const std::string game = GameFontFile(dir);
  const std::string gameDir = GameFolderWith(dir, game);
  ASSERT_EQ(RunTool(std::string("--quiet --face '") + kFace + "' --install " + gameDir).exitCode, 0);
  std::string update = game;
  update[15669] = 0x33;
  WriteWholeFile(gameDir + "/F_FONTJ.vlm", update);

  ToolRun run = RunTool("--restore " + gameDir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("has changed since this tool installed its font"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("--restore --force puts back the older original"), std::string::npos)
      << run.output;
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == update);

  run = RunTool(std::string("--face '") + kFace + "' --install " + gameDir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(
      run.output.find("The game's font file changed since the install (most likely a game update): it is now "
                      "the original " +
                      gameDir + "/F_FONTJ.vlm.orig; the earlier one is kept as " + gameDir +
                      "/F_FONTJ.vlm.orig.previous"),
      std::string::npos)
      << run.output;
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm.orig") == update);
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm.orig.previous") == game);

  WriteWholeFile(gameDir + "/F_FONTJ.vlm", game);  // as if the update were undone by hand
  EXPECT_EQ(RunTool("--restore " + gameDir).exitCode, 1);
  run = RunTool("--restore " + gameDir + " --force");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == update);
  EXPECT_NE(RunTool("--restore " + gameDir).output.find("Nothing to restore"), std::string::npos);
}

TEST(FontBuildCli, InstallAndRestoreRefuseWhatIsNotTheGames) {
  TempDir dir;
  const std::string game = GameFontFile(dir);
  struct Case {
    const char* name;
    std::string fontFile;  // the folder's F_FONTJ.vlm; empty: none
    std::string original;  // its F_FONTJ.vlm.orig; empty: none
    std::string arguments;
    int exitCode;
    std::string words;
  };
  const std::string face = std::string("--face '") + kFace + "' ";
  const std::vector<Case> cases = {
      {"not a game font", "an earlier mod's text", "", face + "--install", 1, "is not the game's font file"},
      {"no font file", "", "", face + "--install", 1, "there is no F_FONTJ.vlm in"},
      {"bad original", game, "half an original", face + "--install", 1, ".orig is not the game's font file"},
      {"restore without original", game, "", "--restore", 0, "Nothing to restore: "},
      {"restore a bad original", game, "half an original", "--restore", 1,
       ".orig is not the game's font file"},
      {"with --dir", game, "", face + "--dir " + dir.path() + " --install", 2, "--install and --dir"},
      {"restore with a face", game, "", face + "--restore", 2, "--restore takes no other option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = c.name;
    std::replace(folder.begin(), folder.end(), ' ', '-');
    const std::string gameDir = dir.file(folder);
    fs::create_directory(gameDir);
    if (!c.fontFile.empty()) WriteWholeFile(gameDir + "/F_FONTJ.vlm", c.fontFile);
    if (!c.original.empty()) WriteWholeFile(gameDir + "/F_FONTJ.vlm.orig", c.original);
    const ToolRun run = RunTool(c.arguments + " " + gameDir);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.words), std::string::npos) << run.output;
    EXPECT_EQ(FileExists(gameDir + "/F_FONTJ.vlm") ? ReadWholeFile(gameDir + "/F_FONTJ.vlm") : "", c.fontFile);
    EXPECT_EQ(FileExists(gameDir + "/F_FONTJ.vlm.orig") ? ReadWholeFile(gameDir + "/F_FONTJ.vlm.orig") : "",
              c.original);
  }
}

TEST(FontBuildCli, InspectDrawsAnyGameFontFileWithoutBuilding) {
  TempDir dir;
  const std::string& built = ReferenceBuild(kFace);
  WriteWholeFile(dir.file("F_FONTJ.vlm"), built);
  const ToolRun run = RunTool("--inspect " + dir.file("F_FONTJ.vlm") + " --preview " + dir.file("look.png") +
                              " --sample '古今 abc ☃'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("No cell holds these characters of the sample: ☃\n"), std::string::npos) << run.output;
  EXPECT_EQ(ReadWholeFile(dir.file("look.png")).substr(1, 3), "PNG");
  EXPECT_TRUE(ReadWholeFile(dir.file("F_FONTJ.vlm")) == built);
  EXPECT_TRUE(WorkingDirectories(dir.path()).empty());

  WriteWholeFile(dir.file("notes.vlm"), "not the game's");
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"--inspect " + dir.file("F_FONTJ.vlm"), "--inspect needs --preview"},
      {"--inspect " + dir.file("F_FONTJ.vlm") + " --preview " + dir.file("F_FONTJ.vlm"), "must not name the --inspect file"},
      {"--inspect " + dir.file("notes.vlm") + " --preview " + dir.file("n.png"), "is not the game's font file"},
      {"--inspect " + dir.file("F_FONTJ.vlm") + " --preview " + dir.file("n.png") + " --face x", "builds nothing"},
  };
  for (const auto& [arguments, words] : refused) {
    const ToolRun refusal = RunTool(arguments);
    EXPECT_EQ(refusal.exitCode, 2) << arguments << "\n" << refusal.output;
    EXPECT_NE(refusal.output.find(words), std::string::npos) << refusal.output;
  }
  EXPECT_FALSE(FileExists(dir.file("n.png")));
  EXPECT_TRUE(ReadWholeFile(dir.file("F_FONTJ.vlm")) == built);
}

TEST(FontBuildCli, FailuresSayWhyOnceAndLeaveTheFontAlone) {
  TempDir dir;
  WriteWholeFile(dir.file("F_FONTJ.vlm"), "an earlier font file");
  WriteWholeFile(dir.file("bad.vlm"), "not a font file");
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const std::string build = std::string("--quiet --face '") + kFace + "' --dir " + dir.path();
  struct Case {
    std::string arguments;
    std::string because;
  };
  const std::vector<Case> cases = {
      {build + " --base " + dir.file("bad.vlm"), "is not the game's font file (15 bytes, not 20113468)"},
      {build + " --base " + dir.file("fifo"), "is not a regular file"},
      {build + " --base " + dir.file("missing.vlm"), "no such file or folder"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const ToolRun run = RunTool(c.arguments);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "refused, never waited on";
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Occurrences(run.output, c.because), 1u) << run.output;
    EXPECT_NE(run.output.find(dir.file("F_FONTJ.vlm") + " was left as it was"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("恭喜"), std::string::npos);
    EXPECT_TRUE(ReadWholeFile(dir.file("F_FONTJ.vlm")) == "an earlier font file");
    EXPECT_TRUE(WorkingDirectories(dir.path()).empty());
  }
}

TEST(FontBuildCli, AFailedWriteToStandardOutputIsAFailure) {
  TempDir dir;
  const std::string build = std::string("--face '") + kFace + "' --dir " + dir.path();
  for (const std::string& arguments : {std::string("--list-faces"), std::string("--version"), build}) {
    const int out = open("/dev/full", O_WRONLY);
    ASSERT_GE(out, 0);
    std::vector<std::string> split;
    split = arguments == build ? std::vector<std::string>{"--face", kFace, "--dir", dir.path()}
                               : std::vector<std::string>{arguments};
    EXPECT_EQ(Wait(Start(split, out)), 1) << arguments;
    close(out);
  }
}

// Signals at many moments of a real run: each ends either with the earlier file untouched or with
// a complete build, never a mix, and leaves no working file behind.
TEST(FontBuildCli, SignalsNeverCostTheEarlierFont) {
  const std::string& complete = ReferenceBuild(kFace);
  TempDir dir;
  const std::string earlier = "an earlier font file";
  const std::vector<int> delaysMs = {0, 20, 60, 120, 200, 300, 450, 700};
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    for (const int delay : delaysMs) {
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(delay) + " ms");
      WriteWholeFile(dir.file("F_FONTJ.vlm"), earlier);
      const pid_t child = Start({"--quiet", "--face", kFace, "--dir", dir.path()});
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      kill(child, signal);
      const int exit = Wait(child);
      const std::string after = ReadWholeFile(dir.file("F_FONTJ.vlm"));
      if (exit == 0) {
        EXPECT_TRUE(after == complete) << "reported built, so built whole";
      } else {
        // Caught, the build stops and says so; before the handlers are in place the signal ends the
        // program before any build began.
        EXPECT_TRUE(exit == 128 + signal || exit == 1000 + signal) << exit;
        EXPECT_TRUE(after == earlier || after == complete) << "a mix of both: " << after.size() << " bytes";
      }
      if (signal != SIGKILL) {
        EXPECT_TRUE(WorkingDirectories(dir.path()).empty());
      }
    }
  }
  // What the killed builds left is removed by the next build.
  EXPECT_EQ(Wait(Start({"--quiet", "--face", kFace, "--dir", dir.path()})), 0);
  EXPECT_TRUE(WorkingDirectories(dir.path()).empty());
  EXPECT_TRUE(ReadWholeFile(dir.file("F_FONTJ.vlm")) == complete);
}

TEST(FontBuildCli, AClosedPipeStopsTheBuild) {
  TempDir dir;
  WriteWholeFile(dir.file("F_FONTJ.vlm"), "an earlier font file");
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);  // the program holds the writing end only
  const pid_t child = Start({"--face", kFace, "--dir", dir.path()}, ends[1]);
  close(ends[1]);
  char first[100];
  ASSERT_GT(read(ends[0], first, sizeof first), 0);  // as `| head -c 100` reads, then goes
  close(ends[0]);
  EXPECT_EQ(Wait(child), 128 + SIGPIPE);
  EXPECT_TRUE(ReadWholeFile(dir.file("F_FONTJ.vlm")) == "an earlier font file");
  EXPECT_TRUE(WorkingDirectories(dir.path()).empty());
}

TEST(FontBuildCli, TwoBuildsIntoOneDirectoryEachFinishWhole) {
  const std::string& first = ReferenceBuild(kFace);
  const std::string& second = ReferenceBuild(kOtherFace);
  TempDir dir;
  for (int round = 0; round < 3; ++round) {
    const pid_t a = Start({"--quiet", "--face", kFace, "--dir", dir.path()});
    std::this_thread::sleep_for(std::chrono::milliseconds(50 * round));
    const pid_t b = Start({"--quiet", "--face", kOtherFace, "--dir", dir.path()});
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    const std::string after = ReadWholeFile(dir.file("F_FONTJ.vlm"));
    EXPECT_TRUE(after == first || after == second) << "round " << round << ": a mix of both builds";
    EXPECT_TRUE(WorkingDirectories(dir.path()).empty());
  }
}

// A game folder of 40 × 游戏 is too long for the working maps a build makes inside it (the dictionary
// holds 259 bytes of a path): refused before the original is kept, and a --dir below it is not made.
TEST(FontBuildCli, AFolderTooLongIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string game = GameFontFile(dir);
  std::string gameDir = dir.path() + "/";
  for (int i = 0; i < 40; ++i) gameDir += "游戏";
  fs::create_directory(gameDir);
  WriteWholeFile(gameDir + "/F_FONTJ.vlm", game);
  for (const auto& [environment, words] :
       {std::pair<std::string, std::string>{kEnglishLocale,
                                            "may have at most 231 characters (77 if they are Chinese)"},
        {"-u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8", "路径最多 231 个字符（全是汉字时最多 77 个）"}}) {
    const ToolRun install = RunTool(std::string("--face '") + kFace + "' --install " + gameDir, environment);
    EXPECT_EQ(install.exitCode, 2) << install.output;
    EXPECT_NE(install.output.find(words), std::string::npos) << install.output;
    const ToolRun out = RunTool(std::string("--face '") + kFace + "' --dir " + gameDir + "/out", environment);
    EXPECT_EQ(out.exitCode, 2) << out.output;
    EXPECT_NE(out.output.find(words), std::string::npos) << out.output;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(gameDir)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"F_FONTJ.vlm"}) << "no original kept, no folder made";
  EXPECT_TRUE(ReadWholeFile(gameDir + "/F_FONTJ.vlm") == game);
}

// A game folder the user may not look into, and a game file they may not read, are "permission denied",
// never "no such file". Mode 000 stops no one running as root, as tests often do: then the program runs
// as the user nobody (setpriv), as a player would.
TEST(FontBuildCli, WhatTheUserMayNotReadIsPermissionDenied) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string game = GameFontFile(dir);
  const std::string locked = dir.file("locked");
  const std::string unreadable = dir.file("unreadable");
  for (const std::string& folder : {locked, unreadable}) {
    fs::create_directory(folder);
    WriteWholeFile(folder + "/F_FONTJ.vlm", game);
  }
  ASSERT_EQ(chmod((unreadable + "/F_FONTJ.vlm").c_str(), 0), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  const std::string asUser = geteuid() == 0 ? " setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  if (!asUser.empty() && RunTool("--version", std::string(kEnglishLocale) + asUser).exitCode != 0) {
    chmod(locked.c_str(), 0755);
    GTEST_SKIP() << "no unprivileged user to run as";
  }
  for (const std::string& folder : {locked, unreadable}) {
    for (const auto& [environment, words] :
         {std::pair<std::string, std::string>{kEnglishLocale, "permission denied"},
          {"-u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8", "没有权限"}}) {
      const ToolRun run =
          RunTool(std::string("--face '") + kFace + "' --install " + folder, environment + asUser);
      EXPECT_NE(run.exitCode, 0) << run.output;
      EXPECT_NE(run.output.find(words), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("no such"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("找不到"), std::string::npos) << run.output;
      if (folder != locked) continue;  // beside a file it may not read, there is simply no original
      const ToolRun restore = RunTool("--restore " + folder, environment + asUser);
      EXPECT_NE(restore.exitCode, 0) << restore.output;
      EXPECT_NE(restore.output.find(words), std::string::npos) << restore.output;
    }
  }
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
  EXPECT_FALSE(fs::exists(locked + "/F_FONTJ.vlm.orig"));
  EXPECT_FALSE(fs::exists(unreadable + "/F_FONTJ.vlm.orig"));
}

}  // namespace
