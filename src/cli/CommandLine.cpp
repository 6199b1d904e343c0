/*
 * Turns the argument list into a filled CommandLine or one error text, and writes the help.
 * Parsing and help both walk the one option table, kOptions, so a new row reaches both.
 * ParseCommandLine first lets TakeArgument store the raw texts and mark each option in a bit set,
 * then CheckCombinations judges that set, then CheckValues turns the texts into numbers and
 * choices. Each step reports through a string, where empty means success, and the first non-empty
 * one ends the parse.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cstdint>

#include "cli/CliMessages.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/SampleText.h"
#include "fontbuild/TableList.h"
#include "util/WholeNumber.h"

namespace {

// The values serve as bit positions in an OptionSet, so they must run from 0 without gaps, and
// kOptionCount must stay last to hold their number.
enum Option : uint8_t {
  kFace, kFontFile, kFaceIndex, kDir, kBase, kInstall, kRestore, kForce, kStatus, kPreview, kGallery, kSample,
  kTable, kInspect, kListFaces, kFindGame, kSize, kShift, kContrast, kWeight, kQuiet, kBold, kItalic, kFallback,
  kFallbackMatch, kVerbose, kHelp, kVersion, kOptionCount
};
using OptionSet = uint32_t;
// Each option owns one bit of a 32-bit set; a further option beyond that would need a wider
// OptionSet.
static_assert(kOptionCount <= 32);

// Folds the options into a bit mask at compile time: Set({kFace, kDir}) sets bits 0 and 3, giving
// 9.
constexpr OptionSet Set(std::initializer_list<Option> options) {
  OptionSet set = 0;
  for (Option option : options) set |= OptionSet{1} << option;
  return set;
}
// One set bit for each option below kOptionCount. Rows that tolerate few companions start from
// this and take those out, so a newly added option is excluded by them unless it is named there.
constexpr OptionSet kAllOptions = (OptionSet{1} << kOptionCount) - 1;
// What stops before any check: the options given with it are not looked at.
constexpr OptionSet kStandAlone = Set({kHelp, kVersion, kListFaces, kFindGame});

// Where an option's value goes: a field of the command line's own, or of the choice it builds.
template <typename T>
struct Field {
  T CommandLine::*own = nullptr;
  T BuildChoice::*chosen = nullptr;

  // Exactly one of the two pointers must be set. A default Field has neither, so this may be
  // called only on the field that the option's row fills: text for an option with a value, flag
  // for one without.
  T& In(CommandLine& options) const { return own != nullptr ? options.*own : options.choice.*chosen; }
};
using TextField = Field<std::string>;
using FlagField = Field<bool>;
constexpr TextField Own(std::string CommandLine::*field) { return {field, nullptr}; }
constexpr TextField Chosen(std::string BuildChoice::*field) { return {nullptr, field}; }
constexpr FlagField Own(bool CommandLine::*field) { return {field, nullptr}; }
constexpr FlagField Chosen(bool BuildChoice::*field) { return {nullptr, field}; }

// Each option once: its name, the name of its value in the help (null: a flag), where it goes, its help
// lines, the options it cannot come with (and the words for that), and those it needs one of.
struct OptionDeclaration {
  Option option;
  const char* name;
  const char* value;
  TextField text;  // a value's field
  FlagField flag;  // a flag's field
  Message help;    // lines after the first continue it
  // One side is enough: CheckCombinations looks at the row of each given option, so --install
  // naming kDir also covers --dir given first.
  OptionSet excludes = 0;
  Message excludeWords = Message::kCount;  // kCount: "A and B exclude each other"
  // Any one of the set satisfies it: --sample is content with either --preview or --gallery.
  OptionSet needs = 0;                 // one of these must be given too; 0: nothing
  // Without this a second use is refused as given twice.
  bool merges = false;                 // given again, its items add to the list
};

// Rows are found by their option member, not by position, so the order need not follow the enum.
// It does set the order of the help and which error wins: with --gallery and --inspect together,
// the gallery row comes first and its words are the ones shown.
const OptionDeclaration kOptions[] = {
    {kFace, "--face", "NAME", Chosen(&BuildChoice::face), {}, Message::kHelpFace, Set({kFontFile})},
    {kFontFile, "--font-file", "FILE", Chosen(&BuildChoice::fontFile), {}, Message::kHelpFontFile},
    {kFaceIndex, "--face-index", "N", Own(&CommandLine::faceIndexText), {}, Message::kHelpFaceIndex, 0, Message::kCount, Set({kFontFile})},
    {kDir, "--dir", "DIR", Chosen(&BuildChoice::folder), {}, Message::kHelpDir},
    {kBase, "--base", "FILE", Chosen(&BuildChoice::base), {}, Message::kHelpBase},
    {kInstall, "--install", "GAMEDIR", Chosen(&BuildChoice::gameFolder), {}, Message::kHelpInstall,
     Set({kDir})},
    {kRestore, "--restore", "GAMEDIR", Own(&CommandLine::restoreDir), {}, Message::kHelpRestore,
     kAllOptions & ~Set({kRestore, kForce, kQuiet}) & ~kStandAlone, Message::kRestoreAlone},
    {kForce, "--force", nullptr, {}, Own(&CommandLine::force), Message::kHelpForce, 0, Message::kCount, Set({kRestore})},
    {kStatus, "--status", "GAMEDIR", Own(&CommandLine::statusDir), {}, Message::kHelpStatus,
     kAllOptions & ~Set({kStatus}) & ~kStandAlone, Message::kStatusAlone},
    {kPreview, "--preview", "PNG", Own(&CommandLine::previewPng), {}, Message::kHelpPreview},
    {kGallery, "--gallery", "PNG", Own(&CommandLine::galleryPng), {}, Message::kHelpGallery,
     Set({kFace, kDir, kInstall, kPreview, kInspect}), Message::kGalleryBuildsNothing},
    {kSample, "--sample", "TEXT", Chosen(&BuildChoice::sample), {}, Message::kHelpSample,
     0, Message::kCount, Set({kPreview, kGallery})},
    {kTable, "--table", "20|24|64", Own(&CommandLine::tableText), {}, Message::kHelpTable,
     0, Message::kCount, Set({kGallery})},
    {kInspect, "--inspect", "FILE", Own(&CommandLine::inspectFile), {}, Message::kHelpInspect,
     kAllOptions & ~Set({kInspect, kPreview, kSample, kQuiet}) & ~kStandAlone,
     Message::kInspectAlone, Set({kPreview})},
    {kListFaces, "--list-faces", nullptr, {}, Own(&CommandLine::listFaces), Message::kHelpListFaces},
    {kFindGame, "--find-game", nullptr, {}, Own(&CommandLine::findGame), Message::kHelpFindGame},
    {kSize, "--size", "T=PX,...", Own(&CommandLine::sizeText), {}, Message::kHelpSize,
     0, Message::kCount, 0, true},
    {kShift, "--shift", "T=PX,...", Own(&CommandLine::shiftText), {}, Message::kHelpShift,
     0, Message::kCount, 0, true},
    {kContrast, "--contrast", "T=N,...", Own(&CommandLine::contrastText), {}, Message::kHelpContrast,
     0, Message::kCount, 0, true},
    {kWeight, "--weight", "T=N,...", Own(&CommandLine::weightText), {}, Message::kHelpWeight,
     0, Message::kCount, 0, true},
    {kQuiet, "--quiet", nullptr, {}, Own(&CommandLine::quiet), Message::kHelpQuiet},
    {kBold, "--bold", nullptr, {}, Chosen(&BuildChoice::bold), Message::kHelpBold},
    {kItalic, "--italic", nullptr, {}, Chosen(&BuildChoice::italic), Message::kHelpItalic},
    {kFallback, "--fallback", "FACE", Chosen(&BuildChoice::fallback), {}, Message::kHelpFallback},
    {kFallbackMatch, "--fallback-match", "on|off", Own(&CommandLine::fallbackMatchText), {},
     Message::kHelpFallbackMatch},
    {kVerbose, "--verbose", nullptr, {}, Own(&CommandLine::verbose), Message::kHelpVerbose},
    {kHelp, "--help", nullptr, {}, Own(&CommandLine::help), Message::kHelpHelp},
    {kVersion, "--version", nullptr, {}, Own(&CommandLine::version), Message::kHelpVersion},
};
// Stops the build when an option is added to the enum without a row here, or the other way round.
// It compares only the counts, so a row entered twice in place of another would pass.
static_assert(std::size(kOptions) == kOptionCount);

// ---- The command line's usage errors, in the words of CliMessages ----
// How the help and the errors write an option: its name, and its value's when it takes one.
std::string NameWithValue(const OptionDeclaration& option) {
  std::string shown = option.name;
  if (option.value != nullptr) shown += std::string(" ") + option.value;
  return shown;
}
std::string UnknownOption(const std::string& argument) { return Text(Message::kUnknownOption, {{"option", argument}}); }
std::string NeedsValue(const OptionDeclaration& option) { return Text(Message::kNeedsValue, {{"option", option.name}}); }
std::string EmptyValue(const OptionDeclaration& option) { return Text(Message::kEmptyValue, {{"option", option.name}}); }
std::string GivenTwice(const OptionDeclaration& option) { return Text(Message::kGivenTwice, {{"option", option.name}}); }
// A row's own words replace the general sentence entirely and get no arguments, so those messages
// cannot name the other option.
std::string Excluded(const OptionDeclaration& option, const OptionDeclaration& other) {
  if (option.excludeWords != Message::kCount) return Text(option.excludeWords);
  return Text(Message::kExcludeEachOther, {{"option", option.name}, {"other", other.name}});
}
// Lists the alternatives in table order, joined by the word for "or": for --sample that is
// "--preview PNG", then "--gallery PNG".
std::string Needs(const OptionDeclaration& option) {
  std::string needed;
  for (const OptionDeclaration& other : kOptions) {
    if ((option.needs & (OptionSet{1} << other.option)) == 0) continue;
    if (!needed.empty()) needed += Text(Message::kOr);
    needed += NameWithValue(other);
  }
  return Text(Message::kNeedsOption, {{"option", option.name}, {"needed", needed}});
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

// A face index as --face-index takes it: digits only, at most six.
constexpr WholeNumberForm kFaceIndexForm = {.maxDigits = 6, .plusSign = false, .lowest = 0, .highest = 999999};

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
    // The name must match whole, so --face does not swallow --face-index. -h is the only short
    // form.
    const bool bare = argument == name || (argument == "-h" && option.option == kHelp);
    // The "=" is part of the prefix, so "--face-index=2" does not match "--face=". A flag never
    // matches this way: "--quiet=1" ends as an unknown option.
    const bool joined = option.value != nullptr && argument.rfind(name + "=", 0) == 0;
    if (!bare && !joined) continue;
    const OptionSet bit = OptionSet{1} << option.option;
    if ((given & bit) != 0 && !option.merges) return GivenTwice(option);
    given |= bit;
    if (option.value == nullptr) {
      option.flag.In(options) = true;
      return {};
    }
    // Must come before the read below, which would otherwise step past the end of the list when
    // the option is the last argument.
    if (bare && i + 1 >= arguments.size()) return NeedsValue(option);
    // "--dir out" takes the next argument and moves i onto it, so the caller's loop goes on after
    // it; "--dir=out" cuts the value from behind the "=". The next argument is taken whatever it
    // looks like, so "--dir --bold" makes "--bold" the folder.
    const std::string value = bare ? arguments[++i] : argument.substr(name.size() + 1);
    // Refusing empty values lets CheckValues read an empty text field as an option that was not
    // given.
    if (value.empty()) return EmptyValue(option);
    std::string& field = option.text.In(options);
    // Only merging options get here with text already stored: "--size 20=18 --size 24=22" leaves
    // "20=18,24=22", the same as one list. The text fields must therefore start out empty.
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
    if (option.needs != 0 && (given & option.needs) == 0) return Needs(option);
  }
  return {};
}

// Converts the stored texts and writes the results into options and its choice. A setting whose
// option was not given keeps its default. On an error, what was converted before it stays written,
// so the options are of use only when the returned text is empty.
std::string CheckValues(CommandLine& options) {
  BuildChoice& choice = options.choice;
  if (const size_t characters = SampleCharacterCount(choice.sample); characters > kMaxSampleCharacters) {
    return SampleTooLong(characters);
  }
  if (!options.faceIndexText.empty()) {
    const std::optional<int> index = ParseWholeNumber(options.faceIndexText, kFaceIndexForm);
    if (!index) return BadFaceIndex(options.faceIndexText);
    choice.faceIndex = *index;
  }
  if (!options.tableText.empty()) {
    const std::optional<int> table = GalleryTableIndex(options.tableText);
    if (!table) return Text(Message::kBadGalleryTable, {{"value", options.tableText}});
    options.galleryTable = *table;
  }
  // The four lists fill different fields of the same choice.tables. Once one is refused the later
  // ones are skipped, so the first error is not overwritten.
  std::string error;
  if (!options.sizeText.empty()) {
    error = TableListMessage("--size", ParseTableList(options.sizeText, TableField::kHeight, choice.tables));
  }
  if (error.empty() && !options.shiftText.empty()) {
    error = TableListMessage("--shift", ParseTableList(options.shiftText, TableField::kShift, choice.tables));
  }
  if (error.empty() && !options.contrastText.empty()) {
    error = TableListMessage("--contrast",
                             ParseTableList(options.contrastText, TableField::kContrast, choice.tables));
  }
  if (error.empty() && !options.weightText.empty()) {
    error = TableListMessage("--weight", ParseTableList(options.weightText, TableField::kWeight, choice.tables));
  }
  if (error.empty() && !options.fallbackMatchText.empty()) {
    if (options.fallbackMatchText != "on" && options.fallbackMatchText != "off")
      return Text(Message::kBadFallbackMatch, {{"value", options.fallbackMatchText}});
    choice.fallbackMatch = options.fallbackMatchText == "on";
  }
  return error;
}

}  // namespace

// Returns the position in kGlyphTables, not the cell size. The text must equal the size's plain
// decimal form, so "020" or "+20" finds nothing.
std::optional<int> GalleryTableIndex(const std::string& text) {
  for (int table = 0; table < static_cast<int>(std::size(fontfile::kGlyphTables)); ++table) {
    if (text == std::to_string(fontfile::kGlyphTables[table].cellPixels)) return table;
  }
  return std::nullopt;
}

std::string UsageText() {
  constexpr size_t kHelpColumn = 17;  // after the two leading spaces
  std::string text = Text(Message::kUsageHead);
  for (const OptionDeclaration& option : kOptions) {
    const std::string shown = NameWithValue(option);
    // Pads short options to the column and gives longer ones two spaces: "--face NAME" has 11
    // characters and gets 6, while "--install GAMEDIR" has 17 and gets 2, so its first help line
    // starts further right.
    text += "  " + shown + std::string(shown.size() < kHelpColumn ? kHelpColumn - shown.size() : 2, ' ');
    const std::string help = Text(option.help);
    // Each pass writes one line of the help and its line break, indenting all but the first.
    // Without a further '\n' end becomes the text's size, and the step past it ends the loop. An
    // empty help text would leave the option's line unfinished.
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
  // Comes after the whole list has been read, so "--help --bogus" is still an unknown option,
  // while "--help --force" passes although --force lacks --restore.
  if ((given & kStandAlone) != 0) return parsed;
  if (parsed.error = CheckCombinations(given); !parsed.error.empty()) return parsed;
  if (parsed.error = CheckValues(options); !parsed.error.empty()) return parsed;
  // Left until last so that a more exact complaint comes first: "--force" alone is told what it
  // needs, while "--dir out" alone, or no arguments at all, ends here.
  if ((given & Set({kFace, kFontFile, kRestore, kStatus, kInspect, kGallery})) == 0)
    parsed.error = Text(Message::kFaceRequired);
  return parsed;
}
