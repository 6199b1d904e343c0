#include "app/WindowSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

// A choice with every key of the file set away from its default.
WindowSettings Everything() {
  WindowSettings file;
  BuildChoice& settings = file.choice;
  settings.face = "文泉驿微米黑";
  settings.bold = true;
  settings.italic = true;
  settings.fontFile = "C:\\Users\\玩家\\Downloads\\My, Font=1.ttc";
  settings.faceIndex = 2;
  settings.fallback = "AR PL KaitiM GB";
  settings.base = "/home/p/F_FONTJ.vlm;not a comment";
  settings.gameFolder = "D:\\Games\\游戏 \"1\"\\";
  settings.tables[0] = {22, 1};
  settings.tables[2] = {60, -3};
  settings.sample = "Hi! 古今英雄 = 體, \\n";
  return file;
}

TEST(WindowSettingsTest, WhatIsWrittenIsReadBackExactly) {
  const WindowSettings settings = Everything();
  const std::string text = FormatWindowSettings(settings);
  EXPECT_EQ(ParseWindowSettings(text), settings) << text;
  EXPECT_NE(text.find("size=20=22,64=60\n"), std::string::npos) << text;
  EXPECT_NE(text.find("shift=20=1,64=-3\n"), std::string::npos) << text;
  EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(WindowSettings{})), WindowSettings{});
}

// Each key alone: written from a choice that differs from the default in that key only, it reads back to
// that choice; a nonsense value after a file that set every key puts back that key's default alone.
TEST(WindowSettingsTest, EveryKeyReadsBackAndResetsAlone) {
  struct Case {
    const char* key;
    void (*set)(BuildChoice&);
    void (*backToDefault)(BuildChoice&);
    const char* nonsense;
  };
  const std::vector<Case> cases = {
      {"face", [](BuildChoice& c) { c.face = "文泉驿微米黑"; }, [](BuildChoice& c) { c.face.clear(); },
       "\xFF"},
      {"bold", [](BuildChoice& c) { c.bold = true; }, [](BuildChoice& c) { c.bold = false; }, "1"},
      {"italic", [](BuildChoice& c) { c.italic = true; }, [](BuildChoice& c) { c.italic = false; }, "yes"},
      {"fontFile", [](BuildChoice& c) { c.fontFile = "/fonts/a.ttc"; },
       [](BuildChoice& c) { c.fontFile.clear(); }, "\xC0\x80"},
      {"faceIndex", [](BuildChoice& c) { c.faceIndex = kMaxFaceIndex; },
       [](BuildChoice& c) { c.faceIndex = 0; }, "65536"},
      {"fallback", [](BuildChoice& c) { c.fallback = "AR PL UMing CN"; },
       [](BuildChoice& c) { c.fallback.clear(); }, "\xE4\xB8"},
      {"base", [](BuildChoice& c) { c.base = "/b/F_FONTJ.vlm"; }, [](BuildChoice& c) { c.base.clear(); },
       "\x80"},
      {"gameFolder", [](BuildChoice& c) { c.gameFolder = "/games/g"; },
       [](BuildChoice& c) { c.gameFolder.clear(); }, "\xFE"},
      {"size", [](BuildChoice& c) { c.tables[2].height = 128; },
       [](BuildChoice& c) {
         for (TableOptions& t : c.tables) t.height = 0;
       },
       "64=129"},
      {"shift", [](BuildChoice& c) { c.tables[0].shift = -20; },
       [](BuildChoice& c) {
         for (TableOptions& t : c.tables) t.shift = 0;
       },
       "20=-21"},
      {"sample", [](BuildChoice& c) { c.sample = "古今 ab"; }, [](BuildChoice& c) { c.sample.clear(); },
       "\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    WindowSettings alone;
    c.set(alone.choice);
    ASSERT_NE(alone.choice, BuildChoice{});
    const std::string text = FormatWindowSettings(alone);
    EXPECT_EQ(ParseWindowSettings(text), alone) << text;

    WindowSettings expected = Everything();
    c.backToDefault(expected.choice);
    ASSERT_NE(expected, Everything());
    expected.ignored = {c.key};
    EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(Everything()) + c.key + "=" + c.nonsense + "\n"),
              expected);
  }
}

// The file as the README shows it, byte for byte: every key in this order, the defaults as written.
TEST(WindowSettingsTest, TheFileFormStaysAsDocumented) {
  EXPECT_EQ(
      FormatWindowSettings(WindowSettings{}),
      "[build]\nface=\nbold=false\nitalic=false\nfontFile=\nfaceIndex=0\nfallback=\nbase=\ngameFolder=\n"
      "size=\nshift=\nsample=\n");
  EXPECT_EQ(FormatWindowSettings(Everything()),
            "[build]\nface=文泉驿微米黑\nbold=true\nitalic=true\nfontFile=C:\\Users\\玩家\\Downloads\\My, "
            "Font=1.ttc\n"
            "faceIndex=2\nfallback=AR PL KaitiM GB\nbase=/home/p/F_FONTJ.vlm;not a comment\n"
            "gameFolder=D:\\Games\\游戏 \"1\"\\\nsize=20=22,64=60\nshift=20=1,64=-3\n"
            "sample=Hi! 古今英雄 = 體, \\n\n");
}

TEST(WindowSettingsTest, HandWrittenFilesAreReadLiterally) {
  struct Case {
    const char* name;
    const char* text;
    WindowSettings expected;
  };
  WindowSettings literal;
  literal.choice.face = "Noto Sans CJK SC  ";  // trailing blanks are part of the value
  literal.choice.gameFolder = "C:\\Program Files\\Game\\";
  literal.choice.sample = "\"quoted\", ; # =";
  WindowSettings sized;
  sized.choice.tables[1].height = 30;
  sized.choice.tables[0].shift = -2;
  WindowSettings lastWins;
  lastWins.choice.face = "Second";
  WindowSettings boldOnly;
  boldOnly.choice.bold = true;
  const std::vector<Case> cases = {
      {"values after '=' as they stand",
       "[build]\nface = Noto Sans CJK SC  \ngameFolder=C:\\Program Files\\Game\\\nsample=\"quoted\", ; # =\n", literal},
      {"Windows line ends and a byte-order mark", "\xEF\xBB\xBF[build]\r\nsize=24=30\r\nshift=20=-2\r\n", sized},
      {"no line end at the end", "[build]\nsize=24=30\nshift=20=-2", sized},
      {"keys outside [build] are not ours", "face=Outside\n[other]\nface=Other\n[ build ]\nbold=true\n[x]\nitalic=true\n",
       boldOnly},
      {"comments, blank lines, unknown keys and lines without '='",
       "; mine\n# also mine\n\n[build]\ncolour=red\njust words\n  bold  =true\n", boldOnly},
      {"a key given twice keeps the last", "[build]\nface=First\nface=Second\n", lastWins},
      {"an empty file", "", WindowSettings{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseWindowSettings(c.text), c.expected) << c.name;
  }
}

TEST(WindowSettingsTest, NonsenseValuesAreTheirDefaultsAndNamed) {
  struct Case {
    const char* line;
    std::vector<std::string> ignored;
  };
  const std::vector<Case> cases = {
      {"bold=yes", {"bold"}},
      {"italic=TRUE", {"italic"}},
      {"faceIndex=-1", {"faceIndex"}},
      {"faceIndex=1x", {"faceIndex"}},
      {"faceIndex=99999999999", {"faceIndex"}},
      {"size=20=22,", {"size"}},
      {"size=20=49", {"size"}},           // beyond twice the cell
      {"size=20=0", {"size"}},            // the command line's lowest is 1
      {"size=21=22", {"size"}},           // no such table
      {"size=20=22,20=23", {"size"}},     // named twice
      {"shift=64=65", {"shift"}},
      {"shift=20 = 1", {"shift"}},
      {"face=\xB9\xC5\xBD\xF1", {"face"}},  // GBK bytes, not UTF-8
      {"sample=\xFF", {"sample"}},
  };
  for (const Case& c : cases) {
    const WindowSettings settings = ParseWindowSettings(std::string("[build]\nsize=24=30\n") + c.line + "\n");
    EXPECT_EQ(settings.ignored, c.ignored) << c.line;
    WindowSettings expected;
    expected.ignored = c.ignored;
    if (std::string(c.line).rfind("size", 0) != 0)
      expected.choice.tables[1].height = 30;  // an earlier good line stays
    EXPECT_EQ(settings, expected) << c.line;
  }
  // A sample the window could not hold.
  const std::string longSample(kMaxSampleCharacters + 1, 'a');
  EXPECT_EQ(ParseWindowSettings("[build]\nsample=" + longSample).ignored, std::vector<std::string>{"sample"});
  EXPECT_EQ(ParseWindowSettings("[build]\nsample=" + longSample.substr(1)).choice.sample,
            longSample.substr(1));
}

TEST(WindowSettingsTest, ValuesThatCannotBeALineAreLeftOut) {
  WindowSettings settings = Everything();
  settings.choice.fontFile = "/tmp/two\nlines.ttf";
  settings.choice.gameFolder = " leading blank";
  std::vector<std::string> leftOut;
  const WindowSettings read = ParseWindowSettings(FormatWindowSettings(settings, &leftOut));
  EXPECT_EQ(leftOut, (std::vector<std::string>{"fontFile", "gameFolder"}));
  EXPECT_EQ(read.choice.fontFile, "");
  EXPECT_EQ(read.choice.gameFolder, "");
  EXPECT_EQ(read.choice.face, settings.choice.face);
}

TEST(WindowSettingsTest, TheFileLivesInTheUsersConfigurationFolder) {
  SettingsEnvironment linux;
  linux.home = "/home/p";
  EXPECT_EQ(SettingsFilePath(linux), "/home/p/.config/velmora-fonttool/settings.ini");
  linux.xdgConfigHome = "relative/not/used";
  EXPECT_EQ(SettingsFilePath(linux), "/home/p/.config/velmora-fonttool/settings.ini");
  linux.xdgConfigHome = "/cfg";
  EXPECT_EQ(SettingsFilePath(linux), "/cfg/velmora-fonttool/settings.ini");
  EXPECT_EQ(SettingsFilePath(SettingsEnvironment{}), "") << "nowhere to keep them: nothing is remembered";
  SettingsEnvironment windows;
  windows.windows = true;
  windows.home = "/ignored";
  windows.appData = "C:\\Users\\玩家\\AppData\\Roaming";
  EXPECT_EQ(SettingsFilePath(windows), "C:\\Users\\玩家\\AppData\\Roaming\\velmora-fonttool\\settings.ini");
  windows.appData.clear();
  EXPECT_EQ(SettingsFilePath(windows), "");
}

TEST(WindowSettingsTest, FilesOnDisk) {
  TempDir dir;
  const std::string path = (std::filesystem::path(dir.path()) / "新" / "velmora-fonttool" / "settings.ini").string();
  EXPECT_EQ(ReadWindowSettings(path), WindowSettings{}) << "missing";
  std::string error;
  ASSERT_TRUE(WriteWindowSettings(path, Everything(), &error)) << error;
  EXPECT_EQ(ReadWindowSettings(path), Everything());

  const std::string folder = dir.file("folder.ini");
  std::filesystem::create_directory(folder);
  EXPECT_EQ(ReadWindowSettings(folder), WindowSettings{}) << "a folder in its place";
  EXPECT_FALSE(WriteWindowSettings(folder, Everything(), &error));
  EXPECT_NE(error.find("folder.ini"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  WriteWholeFile(dir.file("huge.ini"), "[build]\nbold=true\n" + std::string(2 << 20, ';'));
  EXPECT_EQ(ReadWindowSettings(dir.file("huge.ini")), WindowSettings{}) << "no settings file is megabytes long";
  WriteWholeFile(dir.file("binary.ini"), std::string("\0\x01\n", 3) + "[build]\nbold=true\n\xFF\xFE");
  EXPECT_TRUE(ReadWindowSettings(dir.file("binary.ini")).choice.bold)
      << "garbage lines pass, good ones count";
  EXPECT_FALSE(WriteWindowSettings("", Everything(), &error));
}

}  // namespace
