#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ChoiceFixtures.h"
#include "fontbuild/ChoiceFile.h"
#include "fontbuild/InstallRecord.h"

namespace {

// What a text that holds exactly this choice reads as: nothing ignored, nothing unknown.
ParsedChoice Clean(const BuildChoice& choice) {
  ParsedChoice parsed;
  parsed.choice = choice;
  return parsed;
}

BuildChoice Everything() { return ChoiceWithEveryKeySet(); }

// Each key alone: written from a choice that differs from the default in that key only, it reads back to
// that choice, and the install record's form holds it exactly when the build depends on it; a nonsense
// value after a text that set every key puts back that key's default alone.
TEST(ChoiceFile, EveryKeyReadsBackAndResetsAlone) {
  struct Case {
    const char* key;
    void (*set)(BuildChoice&);
    void (*backToDefault)(BuildChoice&);
    const char* nonsense;
    bool recorded;
  };
  const std::vector<Case> cases = {
      {"face", [](BuildChoice& c) { c.face = "文泉驿微米黑"; }, [](BuildChoice& c) { c.face.clear(); },
       "\xFF", true},
      {"bold", [](BuildChoice& c) { c.bold = true; }, [](BuildChoice& c) { c.bold = false; }, "1", true},
      {"italic", [](BuildChoice& c) { c.italic = true; }, [](BuildChoice& c) { c.italic = false; }, "yes",
       true},
      {"fontFile", [](BuildChoice& c) { c.fontFile = "/fonts/a.ttc"; },
       [](BuildChoice& c) { c.fontFile.clear(); }, "\xC0\x80", true},
      {"faceIndex", [](BuildChoice& c) { c.faceIndex = kMaxFaceIndex; },
       [](BuildChoice& c) { c.faceIndex = 0; }, "65536", true},
      {"fallback", [](BuildChoice& c) { c.fallback = "AR PL UMing CN"; },
       [](BuildChoice& c) { c.fallback.clear(); }, "\xE4\xB8", true},
      {"fallbackMatch", [](BuildChoice& c) { c.fallbackMatch = false; },
       [](BuildChoice& c) { c.fallbackMatch = true; }, "off", true},
      {"base", [](BuildChoice& c) { c.base = "/b/F_FONTJ.vlm"; }, [](BuildChoice& c) { c.base.clear(); },
       "\x80", false},
      {"gameFolder", [](BuildChoice& c) { c.gameFolder = "/games/g"; },
       [](BuildChoice& c) { c.gameFolder.clear(); }, "\xFE", false},
      {"size", [](BuildChoice& c) { c.tables[2].height = 128; },
       [](BuildChoice& c) {
         for (TableOptions& t : c.tables) t.height = 0;
       },
       "64=129", true},
      {"shift", [](BuildChoice& c) { c.tables[0].shift = -20; },
       [](BuildChoice& c) {
         for (TableOptions& t : c.tables) t.shift = 0;
       },
       "20=-21", true},
      {"contrast", [](BuildChoice& c) { c.tables[1].contrast = -3; },
       [](BuildChoice& c) {
         for (TableOptions& t : c.tables) t.contrast = 0;
       },
       "24=-4", true},
      {"weight", [](BuildChoice& c) { c.tables[2].weight = 3; },
       [](BuildChoice& c) {
         for (TableOptions& t : c.tables) t.weight = 0;
       },
       "64=4", true},
      {"sample", [](BuildChoice& c) { c.sample = "古今 ab"; }, [](BuildChoice& c) { c.sample.clear(); },
       "\xFF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ParsedChoice alone;
    c.set(alone.choice);
    ASSERT_NE(alone.choice, BuildChoice{});
    const std::string text = FormatChoice(alone.choice);
    EXPECT_EQ(ParseChoice(text), alone) << text;
    const std::string recorded = FormatChoice(alone.choice, ChoiceKeys::kBuild);
    EXPECT_EQ(ParseChoice(recorded).choice == alone.choice, c.recorded) << recorded;

    ParsedChoice expected = Clean(Everything());
    c.backToDefault(expected.choice);
    ASSERT_NE(expected.choice, Everything());
    expected.ignored = {c.key};
    EXPECT_EQ(ParseChoice(FormatChoice(Everything()) + c.key + "=" + c.nonsense + "\n"), expected);
  }
}

// Records written before the choice had one table still read with the same meaning, and the record's
// form of that choice is, byte for byte, what those records hold.
TEST(ChoiceFile, RecordsOfEarlierVersionsStillRead) {
  struct Case {
    const char* name;
    const char* lines;  // as the record's [build] section held them
    BuildChoice expected;
  };
  BuildChoice styled;
  styled.face = "文泉驿微米黑";
  styled.bold = true;
  styled.tables[0].height = 22;
  styled.tables[2].shift = -2;
  BuildChoice ofFile;
  ofFile.face = "Noto Serif CJK SC";
  ofFile.italic = true;
  ofFile.fontFile = "C:\\Fonts\\思源 宋体.ttc";
  ofFile.faceIndex = 3;
  ofFile.fallback = "AR PL UMing CN";
  ofFile.tables[1] = {30, 2};
  const std::vector<Case> cases = {
      {"an installed face, styled and adjusted",
       "face=文泉驿微米黑\nbold=true\nitalic=false\nfontFile=\nfaceIndex=0\nfallback=\nsize=20=22\nshift=64=-2\n",
       styled},
      {"a face of a font file, with a fallback",
       "face=Noto Serif CJK SC\nbold=false\nitalic=true\nfontFile=C:\\Fonts\\思源 宋体.ttc\nfaceIndex=3\n"
       "fallback=AR PL UMing CN\nsize=24=30\nshift=24=2\n",
       ofFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedChoice read = ParseChoice(c.lines);
    EXPECT_EQ(read.choice, c.expected);
    EXPECT_TRUE(read.ignored.empty());
    EXPECT_TRUE(read.unknown.empty());
    EXPECT_EQ(FormatChoice(c.expected, ChoiceKeys::kBuild), c.lines);
  }

  // A whole record file as earlier versions wrote it; a value the writer left out (it held a line
  // break) is the default.
  const std::string hash(32, 'a');
  const std::optional<InstallRecord> record = ParseInstallRecord(
      "# Velmora font tool: what it did in this game folder. Written by the tool; edits are not kept.\n"
      "[record]\nformat=1\nversion=1.4.0\noriginal=" + hash + "\ninstalled=" + hash +
      "\n[build]\nface=文泉驿微米黑\nbold=true\nitalic=false\nfaceIndex=0\nfallback=\nsize=20=22\nshift=64=-2\n");
  ASSERT_TRUE(record);
  EXPECT_EQ(ParseChoice(record->choice), Clean(styled));
}

// The record names the face the build drew with, and the build's keys of the request's choice only.
TEST(ChoiceFile, TheRecordWritesTheRequestsChoiceThroughTheTable) {
  const BuildChoice everything = Everything();
  const FontBuildRequest request = RequestForChoice(everything).request;
  BuildChoice expected = everything;
  expected.face = "文泉驿微米黑 Regular";
  expected.base.clear();
  expected.gameFolder.clear();
  expected.sample.clear();
  EXPECT_EQ(ParseChoice(RecordedChoice(request, "文泉驿微米黑 Regular")), Clean(expected));
}

}  // namespace
