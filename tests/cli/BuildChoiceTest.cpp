// One choice from every source: the whole numbers each source takes, and the same request from the command
// line and from the settings file for the same choice.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/WindowSettings.h"
#include "cli/CommandLine.h"
#include "fontbuild/BuildChoice.h"
#include "fontbuild/ChoiceWords.h"
#include "fontbuild/TableList.h"

namespace {

constexpr std::nullopt_t kRefused = std::nullopt;

// The face index the command line takes from --face-index TEXT.
std::optional<int> CommandLineFaceIndex(const std::string& text) {
  const ParsedCommandLine parsed = ParseCommandLine({"--font-file", "f.ttf", "--face-index", text});
  if (!parsed.error.empty()) return kRefused;
  return parsed.options.choice.faceIndex;
}

// The face index the settings file takes from faceIndex=TEXT.
std::optional<int> SettingsFaceIndex(const std::string& text) {
  const WindowSettings settings = ParseWindowSettings("[build]\nfaceIndex=" + text + "\n");
  if (!settings.ignored.empty()) return kRefused;
  return settings.choice.faceIndex;
}

// The number a --size/--shift list (or the settings file's size and shift) reads from 64=TEXT, whether or
// not the table then takes it.
std::optional<int> TableListNumber(const std::string& text) {
  TableOptionsList tables = {};
  const TableListError error = ParseTableList("64=" + text, TableField::kShift, tables);
  if (error.kind == TableListError::Kind::kOutside) return error.value;
  if (error) return kRefused;
  return tables[2].shift;
}

// Each place reads whole numbers within its own limits (digits, sign, range); what each took keeps its value.
TEST(WholeNumbers, EachSourceKeepsItsLimits) {
  struct Case {
    const char* text;
    std::optional<int> commandLine;  // --face-index
    std::optional<int> settings;     // faceIndex=
    std::optional<int> tableList;    // --size, --shift, size=, shift=
  };
  const std::vector<Case> cases = {
      {"0", 0, 0, 0},
      {"7", 7, 7, 7},
      {"007", 7, 7, 7},
      {"65535", 65535, 65535, 65535},
      {"65536", 65536, kRefused, 65536},
      {"999999", 999999, kRefused, 999999},
      {"1000000", kRefused, kRefused, kRefused},  // seven digits
      {"0000001", kRefused, 1, kRefused},
      {"000000001", kRefused, 1, kRefused},  // the settings file reads nine digits
      {"0000000001", kRefused, kRefused, kRefused},
      {"999999999", kRefused, kRefused, kRefused},
      {"99999999999", kRefused, kRefused, kRefused},
      {"+1", kRefused, kRefused, 1},  // only the lists take a plus
      {"+0", kRefused, kRefused, 0},
      {"+999999", kRefused, kRefused, 999999},
      {"+1000000", kRefused, kRefused, kRefused},
      {"-0", 0, 0, 0},
      {"-00000", 0, 0, 0},
      {"-000000", 0, 0, 0},  // a sign and six digits: zero to every source
      {"-0000000", kRefused, 0, kRefused},
      {"-1", kRefused, kRefused, -1},
      {"-999999", kRefused, kRefused, -999999},
      {"-1000000", kRefused, kRefused, kRefused},
      {"", kRefused, kRefused, kRefused},
      {"-", kRefused, kRefused, kRefused},
      {"+", kRefused, kRefused, kRefused},
      {"--1", kRefused, kRefused, kRefused},
      {"+-1", kRefused, kRefused, kRefused},
      {" 1", kRefused, 1, kRefused},  // the settings file skips blanks after '='

      {"1 ", kRefused, kRefused, kRefused},
      {"1x", kRefused, kRefused, kRefused},
      {"0x10", kRefused, kRefused, kRefused},
      {"1e3", kRefused, kRefused, kRefused},
      {"\xD9\xA1", kRefused, kRefused, kRefused},  // a digit of another script
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(CommandLineFaceIndex(c.text), c.commandLine);
    EXPECT_EQ(SettingsFaceIndex(c.text), c.settings);
    EXPECT_EQ(TableListNumber(c.text), c.tableList);
  }
}

// What a request asks of a build, field by field (its output sinks aside).
void ExpectSameRequest(const FontBuildRequest& a, const FontBuildRequest& b) {
  EXPECT_EQ(a.faceName, b.faceName);
  EXPECT_EQ(a.directory, b.directory);
  EXPECT_EQ(a.baseFontFile, b.baseFontFile);
  EXPECT_EQ(a.bold, b.bold);
  EXPECT_EQ(a.italic, b.italic);
  EXPECT_EQ(a.fallbackFace, b.fallbackFace);
  EXPECT_EQ(a.fallbackMatch, b.fallbackMatch);
  EXPECT_EQ(a.tables, b.tables);
  EXPECT_EQ(a.fontFile, b.fontFile);
  EXPECT_EQ(a.faceIndex, b.faceIndex);
  EXPECT_EQ(a.original, b.original);
  EXPECT_EQ(a.choiceText, b.choiceText);  // what the install record names
}

// The same choice said on the command line and in the settings file is one choice, and one request.
TEST(BuildChoice, CommandLineAndSettingsFileGiveTheSameRequest) {
  struct Case {
    std::vector<std::string> arguments;
    std::string settings;  // the lines after [build]
    ChoiceProblem problem = ChoiceProblem::kNone;
  };
  const std::vector<Case> cases = {
      {{"--face", "文泉驿微米黑"}, "face=文泉驿微米黑\n"},
      {{"--face", "AR PL KaitiM GB", "--bold", "--italic", "--fallback", "AR PL UMing CN"},
       "face=AR PL KaitiM GB\nbold=true\nitalic=true\nfallback=AR PL UMing CN\n"},
      {{"--font-file", "/fonts/uming.ttc", "--face-index", "1"}, "fontFile=/fonts/uming.ttc\nfaceIndex=1\n"},
      {{"--font-file", "/fonts/a.ttf", "--face-index", "-0"}, "fontFile=/fonts/a.ttf\nfaceIndex=-0\n"},
      {{"--face", "A face", "--size", "20=22", "--size", "64=+60", "--shift=24=-1"},
       "face=A face\nsize=20=22,64=60\nshift=24=-1\n"},
      {{"--face", "A face", "--contrast", "20=+2,64=-3", "--weight", "24=3", "--fallback-match", "off"},
       "face=A face\ncontrast=20=2,64=-3\nweight=24=3\nfallbackMatch=false\n"},
      {{"--face", "A face", "--base", "/saved/F_FONTJ.vlm"}, "face=A face\nbase=/saved/F_FONTJ.vlm\n"},
      {{"--face", "A face", "--install", "/games/游戏"}, "face=A face\ngameFolder=/games/游戏\n"},
      {{"--face", "Emoji 😀"}, "face=Emoji 😀\n", ChoiceProblem::kFaceName},
      {{"--face", "A face", "--fallback", "😀 face"},
       "face=A face\nfallback=😀 face\n",
       ChoiceProblem::kFallbackName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    ASSERT_EQ(parsed.error, "");
    const WindowSettings file = ParseWindowSettings("[build]\n" + c.settings);
    ASSERT_TRUE(file.ignored.empty());
    EXPECT_EQ(parsed.options.choice, file.choice);
    const ChoiceRequest fromCommandLine = RequestForChoice(parsed.options.choice);
    const ChoiceRequest fromFile = RequestForChoice(file.choice);
    EXPECT_EQ(fromCommandLine.problem, c.problem);
    EXPECT_EQ(fromFile.problem, c.problem);
    ExpectSameRequest(fromCommandLine.request, fromFile.request);
  }
}

// What the request holds: names in GBK, and the destination's way with the folder's original.
TEST(BuildChoice, RequestNamesAndDestination) {
  BuildChoice choice;
  choice.face = "文泉驿微米黑";
  choice.fallback = "AR PL UMing CN";
  choice.folder = "/out";
  choice.base = "/b.vlm";
  choice.tables[1] = {30, -2};
  ChoiceRequest chosen = RequestForChoice(choice);
  EXPECT_EQ(chosen.problem, ChoiceProblem::kNone);
  EXPECT_EQ(chosen.request.faceName, "\xCE\xC4\xC8\xAA\xE6\xE4\xCE\xA2\xC3\xD7\xBA\xDA");
  EXPECT_EQ(chosen.request.fallbackFace, "AR PL UMing CN");
  EXPECT_EQ(chosen.request.directory, "/out");
  EXPECT_EQ(chosen.request.original, FontBuildRequest::Original::kIgnore);
  EXPECT_EQ(chosen.request.tables[1], (TableOptions{30, -2}));

  choice.keepFoundOriginal = true;
  EXPECT_EQ(RequestForChoice(choice).request.original, FontBuildRequest::Original::kKeepIfThere);
  choice.gameFolder = "/games/g";
  chosen = RequestForChoice(choice);
  EXPECT_EQ(chosen.request.directory, "/games/g") << "a game folder wins over the folder";
  EXPECT_EQ(chosen.request.original, FontBuildRequest::Original::kRequire);
  EXPECT_EQ(chosen.request.baseFontFile, "/b.vlm") << "a base is the choice's to keep or drop";

  EXPECT_EQ(RequestForChoice(BuildChoice{}).problem, ChoiceProblem::kNoFace);
  BuildChoice fromFile;
  fromFile.fontFile = "/f.ttf";
  EXPECT_EQ(RequestForChoice(fromFile).problem, ChoiceProblem::kNone) << "the file names its face";
  BuildChoice tooLong;
  tooLong.face = std::string(kMaxFaceNameBytes + 1, 'a');
  EXPECT_EQ(RequestForChoice(tooLong).problem, ChoiceProblem::kFaceName);
  tooLong.face.pop_back();
  EXPECT_EQ(RequestForChoice(tooLong).problem, ChoiceProblem::kNone);
  BuildChoice both;
  both.face = "😀";
  both.fallback = "😀";
  EXPECT_EQ(RequestForChoice(both).problem, ChoiceProblem::kFaceName) << "the face's problem first";
  EXPECT_EQ(RequestForChoice(both).request.fallbackFace, "");
}

// Contrast and weight are named wherever a changed table is: the report, --status and the window's line.
TEST(BuildChoice, ChangedTablesNameTheirContrastAndWeight) {
  const TableOptions table{0, -1, 2, 3};
  EXPECT_EQ(TableChangeWords(table, Wording::kEnglish), ", 1 px up, contrast +2, 3/4 px bolder");
  EXPECT_EQ(TableChangeWords(table, Wording::kChinese), "，上移 1 像素，对比度 +2，加粗 3/4 像素");
  EXPECT_EQ(TableChangeWords({0, 0, -3, 0}, Wording::kEnglish), ", contrast -3");
  EXPECT_EQ(ChangedTablesWords({{{0, 0, 0, 1}, {}, {60, 0, -1, 0}}}),
            "20 像素表 加粗 1/4 像素，64 像素表 60 像素、对比度 -1");
}

}  // namespace
