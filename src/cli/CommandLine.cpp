#include "cli/CommandLine.h"

#include <algorithm>
#include <cstdint>

#include "cli/CliMessages.h"
#include "fontbuild/SampleText.h"
#include "fontbuild/TableList.h"

namespace {

enum Option : uint8_t {
  kFace, kFontFile, kFaceIndex, kDir, kBase, kInstall, kRestore, kPreview, kSample, kInspect, kListFaces,
  kFindGame, kSize, kShift, kQuiet, kBold, kItalic, kFallback, kVerbose, kHelp, kVersion, kOptionCount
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
constexpr OptionSet kStandAlone = Set({kHelp, kVersion, kListFaces, kFindGame});

// Each option once: its name, the name of its value in the help (null: a flag), where it goes, its help
// lines, the options it cannot come with (and the words for that), and the one it needs.
struct OptionDeclaration {
  Option option;
  const char* name;
  const char* value;
  std::string CommandLine::*text;  // a value's field
  bool CommandLine::*flag;         // a flag's field
  Message help;                    // lines after the first continue it
  OptionSet excludes = 0;
  Message excludeWords = Message::kCount;  // kCount: "A and B exclude each other"
  Option needs = kOptionCount;         // kOptionCount: nothing
  bool merges = false;                 // given again, its items add to the list
};

const OptionDeclaration kOptions[] = {
    {kFace, "--face", "NAME", &CommandLine::face, nullptr, Message::kHelpFace, Set({kFontFile})},
    {kFontFile, "--font-file", "FILE", &CommandLine::fontFile, nullptr, Message::kHelpFontFile},
    {kFaceIndex, "--face-index", "N", &CommandLine::faceIndexText, nullptr, Message::kHelpFaceIndex, 0, Message::kCount, kFontFile},
    {kDir, "--dir", "DIR", &CommandLine::directory, nullptr, Message::kHelpDir},
    {kBase, "--base", "FILE", &CommandLine::baseFontFile, nullptr, Message::kHelpBase},
    {kInstall, "--install", "GAMEDIR", &CommandLine::installDir, nullptr, Message::kHelpInstall,
     Set({kDir})},
    {kRestore, "--restore", "GAMEDIR", &CommandLine::restoreDir, nullptr, Message::kHelpRestore,
     kAllOptions & ~Set({kRestore, kQuiet}) & ~kStandAlone, Message::kRestoreAlone},
    {kPreview, "--preview", "PNG", &CommandLine::previewPng, nullptr, Message::kHelpPreview},
    {kSample, "--sample", "TEXT", &CommandLine::sample, nullptr, Message::kHelpSample,
     0, Message::kCount, kPreview},
    {kInspect, "--inspect", "FILE", &CommandLine::inspectFile, nullptr, Message::kHelpInspect,
     kAllOptions & ~Set({kInspect, kPreview, kSample, kQuiet}) & ~kStandAlone,
     Message::kInspectAlone, kPreview},
    {kListFaces, "--list-faces", nullptr, nullptr, &CommandLine::listFaces, Message::kHelpListFaces},
    {kFindGame, "--find-game", nullptr, nullptr, &CommandLine::findGame, Message::kHelpFindGame},
    {kSize, "--size", "T=PX,...", &CommandLine::sizeText, nullptr, Message::kHelpSize,
     0, Message::kCount, kOptionCount, true},
    {kShift, "--shift", "T=PX,...", &CommandLine::shiftText, nullptr, Message::kHelpShift,
     0, Message::kCount, kOptionCount, true},
    {kQuiet, "--quiet", nullptr, nullptr, &CommandLine::quiet, Message::kHelpQuiet},
    {kBold, "--bold", nullptr, nullptr, &CommandLine::bold, Message::kHelpBold},
    {kItalic, "--italic", nullptr, nullptr, &CommandLine::italic, Message::kHelpItalic},
    {kFallback, "--fallback", "FACE", &CommandLine::fallbackFace, nullptr, Message::kHelpFallback},
    {kVerbose, "--verbose", nullptr, nullptr, &CommandLine::verbose, Message::kHelpVerbose},
    {kHelp, "--help", nullptr, nullptr, &CommandLine::help, Message::kHelpHelp},
    {kVersion, "--version", nullptr, nullptr, &CommandLine::version, Message::kHelpVersion},
};
static_assert(std::size(kOptions) == kOptionCount);

// ---- The command line's usage errors, in the words of CliMessages ----
std::string Shown(const OptionDeclaration& option) {
  std::string shown = option.name;
  if (option.value != nullptr) shown += std::string(" ") + option.value;
  return shown;
}
std::string UnknownOption(const std::string& argument) { return Text(Message::kUnknownOption, {{"option", argument}}); }
std::string NeedsValue(const OptionDeclaration& option) { return Text(Message::kNeedsValue, {{"option", option.name}}); }
std::string EmptyValue(const OptionDeclaration& option) { return Text(Message::kEmptyValue, {{"option", option.name}}); }
std::string GivenTwice(const OptionDeclaration& option) { return Text(Message::kGivenTwice, {{"option", option.name}}); }
std::string Excluded(const OptionDeclaration& option, const OptionDeclaration& other) {
  if (option.excludeWords != Message::kCount) return Text(option.excludeWords);
  return Text(Message::kExcludeEachOther, {{"option", option.name}, {"other", other.name}});
}
std::string Needs(const OptionDeclaration& option, const OptionDeclaration& needed) {
  return Text(Message::kNeedsOption, {{"option", option.name}, {"needed", Shown(needed)}});
}
std::string BadFaceIndex(const std::string& text) { return Text(Message::kBadFaceIndex, {{"value", text}}); }
std::string SampleTooLong(size_t characters) {
  return Text(Message::kSampleTooLong,
              {{"limit", std::to_string(kMaxSampleCharacters)}, {"count", std::to_string(characters)}});
}
std::string BadTableItem(const char* option, const std::string& item) {
  return Text(Message::kBadTableItem, {{"option", option}, {"item", item}});
}
std::string NoSuchTable(const char* option, int cell) {
  return Text(Message::kNoSuchTable, {{"option", option}, {"cell", std::to_string(cell)}});
}
std::string TableValueOutside(const char* option, int cell, int value, int lowest, int highest) {
  return Text(Message::kTableValueOutside, {{"option", option},
                                            {"cell", std::to_string(cell)},
                                            {"value", std::to_string(value)},
                                            {"lowest", std::to_string(lowest)},
                                            {"highest", std::to_string(highest)}});
}
std::string TableTwice(const char* option, int cell) {
  return Text(Message::kTableTwice, {{"option", option}, {"cell", std::to_string(cell)}});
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
  std::string text = Text(Message::kUsageHead);
  for (const OptionDeclaration& option : kOptions) {
    const std::string shown = Shown(option);
    text += "  " + shown + std::string(shown.size() < kHelpColumn ? kHelpColumn - shown.size() : 2, ' ');
    const std::string help = Text(option.help);
    for (size_t line = 0; line < help.size();) {
      const size_t end = std::min(help.find('\n', line), help.size());
      if (line != 0) text += std::string(2 + kHelpColumn, ' ');
      text.append(help, line, end - line);
      text += '\n';
      line = end + 1;
    }
  }
  return text + Text(Message::kUsageTail);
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
  if ((given & Set({kFace, kFontFile, kRestore, kInspect})) == 0) parsed.error = Text(Message::kFaceRequired);
  return parsed;
}
