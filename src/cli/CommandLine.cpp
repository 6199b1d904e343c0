#include "cli/CommandLine.h"

#include <algorithm>
#include <cstdint>

#include "fontbuild/SampleText.h"
#include "fontbuild/TableList.h"

namespace {

enum Option : uint8_t {
  kFace, kFontFile, kFaceIndex, kDir, kBase, kInstall, kRestore, kPreview, kSample, kInspect, kListFaces,
  kSize, kShift, kQuiet, kBold, kItalic, kFallback, kVerbose, kHelp, kVersion, kOptionCount
};
using OptionSet = uint32_t;
static_assert(kOptionCount <= 32);

constexpr OptionSet Set(std::initializer_list<Option> options) {
  OptionSet set = 0;
  for (Option option : options) set |= OptionSet{1} << option;
  return set;
}
constexpr OptionSet kAllOptions = (OptionSet{1} << kOptionCount) - 1;
// What stops before any check: the options given with it are not looked at.
constexpr OptionSet kStandAlone = Set({kHelp, kVersion, kListFaces});

// Each option once: its name, the name of its value in the help (null: a flag), where it goes, its help
// lines, the options it cannot come with (and the words for that), and the one it needs.
struct OptionDeclaration {
  Option option;
  const char* name;
  const char* value;
  std::string CommandLine::*text;  // a value's field
  bool CommandLine::*flag;         // a flag's field
  const char* help;                // lines after the first continue it
  OptionSet excludes = 0;
  const char* excludeWords = nullptr;  // null: "A and B exclude each other"
  Option needs = kOptionCount;         // kOptionCount: nothing
  bool merges = false;                 // given again, its items add to the list
};

const OptionDeclaration kOptions[] = {
    {kFace, "--face", "NAME", &CommandLine::face, nullptr,
     "installed font family to draw with (required; see --list-faces)", Set({kFontFile})},
    {kFontFile, "--font-file", "FILE", &CommandLine::fontFile, nullptr,
     "draw with the face in this font file (.ttf, .otf, .ttc, .otc) without\n"
     "installing it; instead of --face"},
    {kFaceIndex, "--face-index", "N", &CommandLine::faceIndexText, nullptr,
     "which face of a collection (.ttc, .otc) to use (default: 0)", 0, nullptr, kFontFile},
    {kDir, "--dir", "DIR", &CommandLine::directory, nullptr,
     "where F_FONTJ.vlm and the working files go, made when missing\n"
     "(default: the current directory)"},
    {kBase, "--base", "FILE", &CommandLine::baseFontFile, nullptr,
     "start from this copy of the game's font file instead of the one carried\n"
     "by the program; the copy is only read"},
    {kInstall, "--install", "GAMEDIR", &CommandLine::installDir, nullptr,
     "build straight into the game's folder: its F_FONTJ.vlm is kept once as\n"
     "F_FONTJ.vlm.orig, and every install starts from that original (instead of --dir)",
     Set({kDir})},
    {kRestore, "--restore", "GAMEDIR", &CommandLine::restoreDir, nullptr,
     "put F_FONTJ.vlm.orig back in place of the game's F_FONTJ.vlm, then exit",
     kAllOptions & ~Set({kRestore, kQuiet}) & ~kStandAlone, "--restore takes no other option than --quiet"},
    {kPreview, "--preview", "PNG", &CommandLine::previewPng, nullptr,
     "after the build, write a picture of redrawn glyphs at all three sizes, the\n"
     "base's above the built ones"},
    {kSample, "--sample", "TEXT", &CommandLine::sample, nullptr,
     "add to the preview a line of TEXT set in the built 20, 24 and 64 px cells\n"
     "(at most 200 characters)",
     0, nullptr, kPreview},
    {kInspect, "--inspect", "FILE", &CommandLine::inspectFile, nullptr,
     "with --preview: draw the picture of this game font file; nothing is built",
     kAllOptions & ~Set({kInspect, kPreview, kSample, kQuiet}) & ~kStandAlone,
     "--inspect builds nothing: it takes only --preview, --sample and --quiet", kPreview},
    {kListFaces, "--list-faces", nullptr, nullptr, &CommandLine::listFaces,
     "list the installed faces that cover Simplified Chinese, then exit"},
    {kSize, "--size", "T=PX,...", &CommandLine::sizeText, nullptr,
     "pixel height to draw table T (20, 24 or 64) at: 1 to twice the cell\n"
     "(default: the cell size), e.g. --size 20=22,64=60",
     0, nullptr, kOptionCount, true},
    {kShift, "--shift", "T=PX,...", &CommandLine::shiftText, nullptr,
     "move table T's glyphs down (negative: up) by whole pixels, within\n"
     "the cell size, e.g. --shift 20=-1,64=2",
     0, nullptr, kOptionCount, true},
    {kQuiet, "--quiet", nullptr, nullptr, &CommandLine::quiet, "print errors only"},
    {kBold, "--bold", nullptr, nullptr, &CommandLine::bold,
     "draw in bold: the face's own bold face, else emboldened glyphs"},
    {kItalic, "--italic", nullptr, nullptr, &CommandLine::italic,
     "draw in italic: the face's own italic face, else slanted glyphs"},
    {kFallback, "--fallback", "FACE", &CommandLine::fallbackFace, nullptr,
     "the face that supplies what --face lacks (default: the system's\n"
     "best Chinese face)"},
    {kVerbose, "--verbose", nullptr, nullptr, &CommandLine::verbose, "also list the characters --face lacks"},
    {kHelp, "--help", nullptr, nullptr, &CommandLine::help, "show this text"},
    {kVersion, "--version", nullptr, nullptr, &CommandLine::version, "show the version"},
};
static_assert(std::size(kOptions) == kOptionCount);

// ---- The words of the command line's usage errors, in one place ----
const char kUsageHead[] =
    "Usage: velmora-fontbuild --face NAME [options]\n"
    "       velmora-fontbuild --font-file FILE [--face-index N] [options]\n"
    "       velmora-fontbuild --restore GAMEDIR\n"
    "       velmora-fontbuild --inspect FILE --preview PNG [--sample TEXT]\n"
    "Redraws the game font file F_FONTJ.vlm in the face NAME at 20, 24 and 64 pixels.\n"
    "\n";
const char kUsageTail[] =
    "\n"
    "The build is all or nothing: F_FONTJ.vlm is replaced only by a complete build.\n"
    "Exit codes: 0 built, 1 the build failed, 2 wrong usage, 128+N stopped by signal N.\n";

std::string Shown(const OptionDeclaration& option) {
  std::string shown = option.name;
  if (option.value != nullptr) shown += std::string(" ") + option.value;
  return shown;
}
std::string UnknownOption(const std::string& argument) { return "unknown option '" + argument + "'"; }
std::string NeedsValue(const OptionDeclaration& option) { return std::string(option.name) + " needs a value"; }
std::string EmptyValue(const OptionDeclaration& option) {
  return std::string(option.name) + " needs a value, not an empty one";
}
std::string GivenTwice(const OptionDeclaration& option) {
  return std::string(option.name) + " is given twice";
}
std::string Excluded(const OptionDeclaration& option, const OptionDeclaration& other) {
  if (option.excludeWords != nullptr) return option.excludeWords;
  return std::string(option.name) + " and " + other.name + " exclude each other";
}
std::string Needs(const OptionDeclaration& option, const OptionDeclaration& needed) {
  return std::string(option.name) + " needs " + Shown(needed);
}
const char kFaceRequired[] = "--face NAME (or --font-file FILE) is required";
std::string BadFaceIndex(const std::string& text) {
  return "--face-index takes a face number from 0 on, not '" + text + "'";
}
std::string SampleTooLong(size_t characters) {
  return "--sample takes at most " + std::to_string(kMaxSampleCharacters) + " characters, not " +
         std::to_string(characters);
}
std::string BadTableItem(const char* option, const std::string& item) {
  return std::string(option) + " takes TABLE=PIXELS items separated by commas, not '" + item + "'";
}
std::string NoSuchTable(const char* option, int cell) {
  return std::string(option) + ": there is no " + std::to_string(cell) + " px table (20, 24, 64)";
}
std::string TableValueOutside(const char* option, int cell, int value, int lowest, int highest) {
  return std::string(option) + " " + std::to_string(cell) + "=" + std::to_string(value) + " is outside " +
         std::to_string(lowest) + ".." + std::to_string(highest);
}
std::string TableTwice(const char* option, int cell) {
  return std::string(option) + " names the " + std::to_string(cell) + " px table twice";
}

bool ParseInteger(const std::string& text, int* value) {
  if (text.empty() || text.size() > 6) return false;
  size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (at == text.size()) return false;
  int magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    magnitude = magnitude * 10 + (text[at] - '0');
  }
  *value = text[0] == '-' ? -magnitude : magnitude;
  return true;
}

// A refused --size or --shift list, in the command line's words.
std::string TableListMessage(const char* option, const TableListError& error) {
  switch (error.kind) {
    case TableListError::Kind::kBadItem: return BadTableItem(option, error.item);
    case TableListError::Kind::kNoSuchTable: return NoSuchTable(option, error.cell);
    case TableListError::Kind::kOutside:
      return TableValueOutside(option, error.cell, error.value, error.lowest, error.highest);
    case TableListError::Kind::kTwice: return TableTwice(option, error.cell);
    case TableListError::Kind::kNone: break;
  }
  return {};
}

// Takes one argument (and the value after it) into options; i moves past what was taken.
std::string TakeArgument(const std::vector<std::string>& arguments, size_t& i, OptionSet& given, CommandLine& options) {
  const std::string& argument = arguments[i];
  for (const OptionDeclaration& option : kOptions) {
    const std::string name = option.name;
    const bool bare = argument == name || (argument == "-h" && option.option == kHelp);
    const bool joined = option.value != nullptr && argument.rfind(name + "=", 0) == 0;
    if (!bare && !joined) continue;
    const OptionSet bit = OptionSet{1} << option.option;
    if ((given & bit) != 0 && !option.merges) return GivenTwice(option);
    given |= bit;
    if (option.value == nullptr) {
      options.*option.flag = true;
      return {};
    }
    if (bare && i + 1 >= arguments.size()) return NeedsValue(option);
    const std::string value = bare ? arguments[++i] : argument.substr(name.size() + 1);
    if (value.empty()) return EmptyValue(option);
    std::string& field = options.*option.text;
    field += field.empty() ? value : "," + value;
    return {};
  }
  return UnknownOption(argument);
}

// The options given together that the table says cannot be, or that lack the one they need.
std::string CheckCombinations(OptionSet given) {
  for (const OptionDeclaration& option : kOptions) {
    if ((given & (OptionSet{1} << option.option)) == 0) continue;
    for (const OptionDeclaration& other : kOptions) {
      if ((option.excludes & given & (OptionSet{1} << other.option)) != 0) return Excluded(option, other);
    }
    if (option.needs != kOptionCount && (given & (OptionSet{1} << option.needs)) == 0) {
      return Needs(option, kOptions[option.needs]);
    }
  }
  return {};
}

std::string CheckValues(CommandLine& options) {
  if (const size_t characters = SampleCharacterCount(options.sample); characters > kMaxSampleCharacters) {
    return SampleTooLong(characters);
  }
  if (!options.faceIndexText.empty() &&
      (!ParseInteger(options.faceIndexText, &options.faceIndex) || options.faceIndex < 0 ||
       options.faceIndexText[0] == '+')) {
    return BadFaceIndex(options.faceIndexText);
  }
  std::string error;
  if (!options.sizeText.empty()) {
    error = TableListMessage("--size", ParseTableList(options.sizeText, TableField::kHeight, options.tables));
  }
  if (error.empty() && !options.shiftText.empty()) {
    error = TableListMessage("--shift", ParseTableList(options.shiftText, TableField::kShift, options.tables));
  }
  return error;
}

}  // namespace

std::string UsageText() {
  constexpr size_t kHelpColumn = 17;  // after the two leading spaces
  std::string text = kUsageHead;
  for (const OptionDeclaration& option : kOptions) {
    const std::string shown = Shown(option);
    text += "  " + shown + std::string(shown.size() < kHelpColumn ? kHelpColumn - shown.size() : 2, ' ');
    for (const char* line = option.help; *line != '\0';) {
      const char* end = line;
      while (*end != '\0' && *end != '\n') ++end;
      if (line != option.help) text += std::string(2 + kHelpColumn, ' ');
      text.append(line, end);
      text += '\n';
      line = *end == '\n' ? end + 1 : end;
    }
  }
  return text + kUsageTail;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  OptionSet given = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (parsed.error = TakeArgument(arguments, i, given, options); !parsed.error.empty()) return parsed;
  }
  if ((given & kStandAlone) != 0) return parsed;
  if (parsed.error = CheckCombinations(given); !parsed.error.empty()) return parsed;
  if (parsed.error = CheckValues(options); !parsed.error.empty()) return parsed;
  if ((given & Set({kFace, kFontFile, kRestore, kInspect})) == 0) parsed.error = kFaceRequired;
  return parsed;
}
