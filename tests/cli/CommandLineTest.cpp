/*
 * Feeds argument lists to ParseCommandLine and compares the error text, where an empty error
 * stands for acceptance, and the parsed options. The tests share no state, so their order does not
 * matter. Most are table driven: a row holds the arguments and the expected result, and a trace
 * names the row when an expectation fails. The last two tests tie UsageText to the parser by
 * cutting options and whole commands out of the help and parsing them, so help and parser cannot
 * drift apart unnoticed.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

TEST(CommandLine, Table) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
    // The defaults let a row stop after its last interesting value. Rows are filled by position,
    // so a new field belongs at the end, or the existing rows would shift their values into the
    // wrong fields.
    std::string face = {}, directory = {}, base = {}, preview = {};
    bool listFaces = false, quiet = false, help = false;
  };
  // Values follow the field order: in the second row "false, true" is listFaces, then quiet. That
  // row also mixes the two spellings, "--face=宋体" and "--dir /tmp/x", which must give the same
  // kind of result.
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
    // After an expected error the options are not compared, so these rows promise nothing about
    // what a refused command line leaves in them.
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.choice.face, c.face);
    EXPECT_EQ(parsed.options.choice.folder, c.directory);
    EXPECT_EQ(parsed.options.choice.base, c.base);
    EXPECT_EQ(parsed.options.previewPng, c.preview);
    EXPECT_EQ(parsed.options.listFaces, c.listFaces);
    EXPECT_EQ(parsed.options.quiet, c.quiet);
    EXPECT_EQ(parsed.options.help, c.help);
  }
}

TEST(CommandLine, TableSizesShiftsContrastsAndWeights) {
  struct Case {
    std::vector<std::string> arguments;
    // Matched as a substring, because rows such as "TABLE=PIXELS" give just the telling part of a
    // longer message.
    std::string error;  // a part of the error; empty: accepted
    // Positions 0, 1 and 2 are the 20, 24 and 64 px tables. A height of 0 means the table was not
    // named, which is unambiguous because "--size 20=0" is refused; for the other three, 0 is also
    // a value within the range.
    std::vector<int> heights = {0, 0, 0}, shifts = {0, 0, 0}, contrasts = {0, 0, 0}, weights = {0, 0, 0};
    bool fallbackMatch = true;
  };
  // Sizes run from 1 to twice the table's pixels (20 gives 1..40, 64 gives 1..128) and shifts from
  // minus to plus its pixels, while contrast and weight have the same range for all tables. In
  // "--shift=20=-1,64=2" just the first equals sign parts option from value. A number too big for
  // an int, 99999999999, counts as malformed rather than out of range, and so does the empty item
  // after a trailing comma.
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
      {{"--contrast", "20=-3,64=+3", "--weight", "24=3", "--contrast", "24=1"}, "", {0, 0, 0}, {0, 0, 0},
       {-3, 1, 3}, {0, 3, 0}},
      {{"--contrast", "24=4"}, "--contrast 24=4 is outside -3..3"},
      {{"--contrast", "20=-4"}, "--contrast 20=-4 is outside -3..3"},
      {{"--weight", "64=4"}, "--weight 64=4 is outside 0..3"},
      {{"--weight", "20=-1"}, "--weight 20=-1 is outside 0..3"},
      {{"--weight", "20=1,20=2"}, "--weight names the 20 px table twice"},
      {{"--fallback-match", "off"}, "", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false},
      {{"--fallback-match=on"}, ""},
      {{"--fallback-match", "OFF"}, "--fallback-match takes on or off, not 'OFF'"},
  };
  for (const Case& c : cases) {
    // A face is put in front of each row, since a build without one is refused and the accepted
    // rows would fail for that reason.
    std::vector<std::string> arguments = {"--face", "A face"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    // The last argument tells the rows apart better than the first, which is often just "--size".
    // It needs a row to have at least one argument.
    SCOPED_TRACE(c.arguments.back());
    if (!c.error.empty()) {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
      continue;
    }
    EXPECT_EQ(parsed.error, "");
    for (size_t table = 0; table < 3; ++table) {
      EXPECT_EQ(parsed.options.choice.tables[table].height, c.heights[table]) << table;
      EXPECT_EQ(parsed.options.choice.tables[table].shift, c.shifts[table]) << table;
      EXPECT_EQ(parsed.options.choice.tables[table].contrast, c.contrasts[table]) << table;
      EXPECT_EQ(parsed.options.choice.tables[table].weight, c.weights[table]) << table;
    }
    EXPECT_EQ(parsed.options.choice.fallbackMatch, c.fallbackMatch);
  }
}

// An empty value is never taken for "not given", and nothing given twice is silently dropped.
TEST(CommandLine, EmptyAndRepeatedValuesAreUsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // Giving an option twice is refused even when both values agree, as with "--fallback x". "-h"
  // and "--help" count as one option, reported by its long name. The table lists differ: "--size"
  // may come again, but not for a table already named, and an empty list is refused even after a
  // valid one.
  const std::vector<Case> cases = {
      {{"--face", "A face", "--install", ""}, "--install needs a value, not an empty one"},
      {{"--face", "A face", "--base="}, "--base needs a value, not an empty one"},
      {{"--face", "A face", "--preview", ""}, "--preview needs a value, not an empty one"},
      {{"--face", ""}, "--face needs a value, not an empty one"},
      {{"--restore", ""}, "--restore needs a value, not an empty one"},
      {{"--face", "A face", "--size", ""}, "--size needs a value, not an empty one"},
      {{"--face", "A face", "--size", "20=22", "--size="}, "--size needs a value, not an empty one"},
      {{"--face", "Nonexistent", "--face", "WenQuanYi Micro Hei"}, "--face is given twice"},
      {{"--face", "A face", "--dir", "a", "--dir=b"}, "--dir is given twice"},
      {{"--face", "A face", "--fallback", "x", "--fallback", "x"}, "--fallback is given twice"},
      {{"--font-file", "f.ttf", "--face-index", "0", "--face-index", "1"}, "--face-index is given twice"},
      {{"--face", "A face", "--bold", "--bold"}, "--bold is given twice"},
      {{"--face", "A face", "--quiet", "--quiet"}, "--quiet is given twice"},
      {{"-h", "--help"}, "--help is given twice"},
      {{"--face", "A face", "--size", "20=22", "--size", "20=23"}, "--size names the 20 px table twice"},
      {{"--face", "A face", "--shift", "64=1,20=2", "--shift", "64=-1"}, "--shift names the 64 px table twice"},
  };
  for (const Case& c : cases) {
    // Prints the whole argument list, because many rows begin with the same "--face" pair.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(ParseCommandLine(c.arguments).error, c.error);
  }
}

TEST(CommandLine, RepeatedSizeAndShiftListsMerge) {
  // The same settings split over several options and in single lists. The shift for 64 comes
  // before the one for 20, so the result must not depend on table order.
  const ParsedCommandLine apart =
      ParseCommandLine({"--face", "A face", "--size", "20=22", "--shift=64=2", "--size", "24=30", "--shift", "20=-1"});
  const ParsedCommandLine together = ParseCommandLine({"--face", "A face", "--size", "20=22,24=30", "--shift", "64=2,20=-1"});
  // Stops here on an error, since comparing the options of two refused command lines would prove
  // nothing.
  ASSERT_EQ(apart.error, "");
  ASSERT_EQ(together.error, "");
  for (size_t table = 0; table < 3; ++table) {
    EXPECT_EQ(apart.options.choice.tables[table].height, together.options.choice.tables[table].height)
        << table;
    EXPECT_EQ(apart.options.choice.tables[table].shift, together.options.choice.tables[table].shift) << table;
  }
  // Fixed values as well as the comparison: if both forms lost the same setting, they would still
  // be equal to each other. The 64 px height stays 0 because no "--size" names it.
  EXPECT_EQ(apart.options.choice.tables[0].height, 22);
  EXPECT_EQ(apart.options.choice.tables[1].height, 30);
  EXPECT_EQ(apart.options.choice.tables[2].height, 0);
  EXPECT_EQ(apart.options.choice.tables[0].shift, -1);
  EXPECT_EQ(apart.options.choice.tables[2].shift, 2);
}

TEST(CommandLine, SampleHasALimit) {
  // Ends with "--sample" so that the value can be appended. The preview is there because a sample
  // without a picture to draw it in is refused, as the last check of this test shows.
  const std::vector<std::string> inspect = {"--inspect", "f.vlm", "--preview", "p.png", "--sample"};
  auto withSample = [&](const std::string& sample) {
    std::vector<std::string> arguments = inspect;
    arguments.push_back(sample);
    return ParseCommandLine(arguments).error;
  };
  std::string longest;
  // The limit counts characters, not bytes: 200 of these take 600 bytes in UTF-8 and are still
  // accepted, while one more ASCII letter makes 201 and is refused.
  for (int i = 0; i < 200; ++i) longest += "字";
  EXPECT_EQ(withSample(longest), "");
  EXPECT_EQ(withSample(longest + "a"), "--sample takes at most 200 characters, not 201");
  EXPECT_EQ(withSample(std::string(100000, 'x')), "--sample takes at most 200 characters, not 100000");
  EXPECT_EQ(ParseCommandLine({"--face", "A face", "--sample", "abc"}).error, "--sample needs --preview PNG or --gallery PNG");
}

// Which options go together: each refusal names the options, and the stand-alone ones look at nothing else.
TEST(CommandLine, OptionsThatExcludeOrNeedOthers) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The last two rows hold combinations that are refused elsewhere in this table, yet pass:
  // "--version" and "--list-faces" win over the conflict beside them. "+1" is no face number,
  // although the table lists accept a plus sign, as in "64=+64".
  const std::vector<Case> cases = {
      {{"--face", "A", "--font-file", "f.ttf"}, "--face and --font-file exclude each other"},
      {{"--face", "A", "--install", "g", "--dir", "d"}, "--install and --dir exclude each other"},
      {{"--restore", "g", "--face", "A"}, "--restore takes no other option than --force and --quiet"},
      {{"--restore", "g", "--bold"}, "--restore takes no other option than --force and --quiet"},
      {{"--restore", "g", "--quiet"}, ""},
      {{"--restore", "g", "--force", "--quiet"}, ""},
      {{"--force", "--face", "A"}, "--force needs --restore GAMEDIR"},
      {{"--status", "g"}, ""},
      {{"--status", "g", "--quiet"}, "--status takes no other option"},
      {{"--status", "g", "--bold"}, "--status takes no other option"},
      {{"--inspect", "f", "--preview", "p", "--size", "20=22"},
       "--inspect builds nothing: it takes only --preview, --sample and --quiet"},
      {{"--inspect", "f", "--preview", "p", "--italic"},
       "--inspect builds nothing: it takes only --preview, --sample and --quiet"},
      {{"--inspect", "f", "--quiet"}, "--inspect needs --preview PNG"},
      {{"--face-index", "1", "--face", "x"}, "--face-index needs --font-file FILE"},
      {{"--font-file", "f.ttf", "--face-index", "+1"}, "--face-index takes a face number from 0 on, not '+1'"},
      {{"--restore", "g", "--face", "A", "--version"}, ""},
      {{"--list-faces", "--install", "g", "--dir", "d"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(ParseCommandLine(c.arguments).error, c.error);
  }
}

// The help comes from the same table as the parsing: every option it lists is one the parser takes.
TEST(CommandLine, HelpListsEachOptionOnce) {
  const std::string help = UsageText();
  for (const char* option : {"--face NAME", "--font-file FILE", "--face-index N", "--dir DIR", "--base FILE",
                             "--install GAMEDIR", "--restore GAMEDIR", "--force", "--status GAMEDIR", "--preview PNG", "--sample TEXT",
                             "--inspect FILE", "--list-faces", "--size T=PX,...", "--shift T=PX,...", "--quiet",
                             "--bold", "--italic", "--fallback FACE", "--verbose", "--help", "--version"}) {
    // The line break, the two spaces of indentation and the space behind pin the match to an entry
    // of the option list, so a mention inside a description does not count. Changing the help's
    // indentation breaks this search.
    const std::string line = std::string("\n  ") + option + " ";
    const size_t first = help.find(line);
    EXPECT_NE(first, std::string::npos) << option;
    // If the first search found nothing, first + 1 wraps round to 0 and this search fails to find
    // it too, so a missing option is reported once, by the check above.
    EXPECT_EQ(help.find(line, first + 1), std::string::npos) << option;
    // An option without a value, such as "--force", has no space; find then gives npos and substr
    // keeps the whole text.
    const std::string name = std::string(option).substr(0, std::string(option).find(' '));
    // Parsed alone, many options are refused for a missing value or companion. That is fine here:
    // just "unknown option" would mean that the help lists something the parser does not know.
    EXPECT_EQ(ParseCommandLine({name}).error.find("unknown option"), std::string::npos) << option;
  }
}

// The usage lines show every way to run the program, and each, its placeholders filled and its optional
// parts left out or in, is one the parser takes.
TEST(CommandLine, UsageLinesShowEveryCommandAndEachParses) {
  const std::string help = UsageText();
  // The usage lines end at the first blank line of the help.
  const std::string head = help.substr(0, help.find("\n\n"));
  std::vector<std::string> lines;
  for (size_t at = 0; at < head.size();) {
    // The last line has no line break behind it, so find gives npos and min turns that into the
    // end of the text; at then passes the end and the loop stops.
    const size_t end = std::min(head.find('\n', at), head.size());
    const std::string line = head.substr(at, end - at);
    if (const size_t program = line.find("velmora-fontbuild "); program != std::string::npos)
      lines.push_back(line.substr(program + std::string("velmora-fontbuild ").size()));
    at = end + 1;
  }
  // Sample values for the placeholders. A new placeholder in the usage lines needs an entry here,
  // or its bare name is passed to the parser as the value.
  const std::vector<std::pair<std::string, std::string>> filled = {
      {"NAME", "Kai"},  {"FILE", "a.ttc"}, {"N", "1"},        {"GAMEDIR", "game"},
      {"PNG", "p.png"}, {"TEXT", "text"},  {"20|24|64", "24"}};
  std::string commands;
  for (const std::string& line : lines) {
    for (const bool withOptional : {false, true}) {
      std::vector<std::string> arguments;
      // Remembers, between words, that a bracket is still open. Leaving out "[--preview PNG]":
      // "[--preview" is skipped and sets it, "PNG]" is skipped because of it and clears it.
      bool optional = false;
      for (size_t at = 0; at < line.size();) {
        const size_t end = std::min(line.find(' ', at), line.size());
        std::string word = line.substr(at, end - at);
        at = end + 1;
        // Reads the first and last character, so a word must not be empty: the usage lines have to
        // keep single spaces between words.
        const bool opens = word.front() == '[', closes = word.back() == ']';
        if (opens) word.erase(0, 1);
        if (closes) word.pop_back();
        // The word "options" is dropped in both passes, as it stands for other options and is no
        // argument itself.
        if ((opens || optional) && (!withOptional || word == "options")) {
          optional = !closes;
          continue;
        }
        optional = opens && !closes;
        for (const auto& [placeholder, value] : filled) {
          if (word == placeholder) word = value;
        }
        arguments.push_back(word);
      }
      EXPECT_EQ(ParseCommandLine(arguments).error, "")
          << line << (withOptional ? " with its optional parts" : "");
    }
    // The line break added here lets the search below ask for a command that ends its line, as
    // "--find-game\n" does. The trailing space in "--face " likewise keeps "--face-index" from
    // counting as it.
    commands += line + "\n";
  }
  for (const char* command : {"--face ", "--font-file ", "--install ", "--restore ", "--status ",
                              "--find-game\n", "--list-faces\n", "--inspect ", "--gallery "}) {
    EXPECT_NE(commands.find(command), std::string::npos) << command << " is missing from the usage lines";
  }
}

}  // namespace
