#include "fontbuild/ChoiceFile.h"

#include <algorithm>
#include <optional>

#include "fontbuild/SampleText.h"
#include "fontbuild/TableList.h"
#include "util/WholeNumber.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ValidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size() || (length == 2 && lead < 0xC2)) return false;
    for (size_t i = 1; i < length; ++i) {
      if ((static_cast<uint8_t>(text[at + i]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

// Nine digits read, '-' allowed (so "-0" is 0), no '+'; then within the indexes a collection can have.
constexpr WholeNumberForm kFaceIndexForm = {
    .maxDigits = 9, .plusSign = false, .lowest = 0, .highest = kMaxFaceIndex};

// ---- How each kind of value is read, written and put back ----
// A read returns false for nonsense; the key then gets its default.

template <auto kMember>
bool ReadText(std::string_view value, BuildChoice& choice) {
  if (!ValidUtf8(value)) return false;
  choice.*kMember = value;
  return true;
}
template <auto kMember>
std::string WriteText(const BuildChoice& choice) {
  return choice.*kMember;
}

template <auto kMember>
bool ReadFlag(std::string_view value, BuildChoice& choice) {
  if (value == "true")
    choice.*kMember = true;
  else if (value == "false")
    choice.*kMember = false;
  else return false;
  return true;
}
template <auto kMember>
std::string WriteFlag(const BuildChoice& choice) {
  return choice.*kMember ? "true" : "false";
}

template <auto kMember>
void ResetMember(BuildChoice& choice) {
  choice.*kMember = BuildChoice{}.*kMember;
}

bool ReadFaceIndex(std::string_view value, BuildChoice& choice) {
  const std::optional<int> index = ParseWholeNumber(value, kFaceIndexForm);
  if (index) choice.faceIndex = *index;
  return index.has_value();
}
std::string WriteFaceIndex(const BuildChoice& choice) {
  return std::to_string(choice.faceIndex);
}

template <TableField kField>
bool ReadTables(std::string_view value, BuildChoice& choice) {
  return !ParseTableList(value, kField, choice.tables);
}
template <TableField kField>
std::string WriteTables(const BuildChoice& choice) {
  return FormatTableList(choice.tables, kField);
}
template <TableField kField>
void ResetTables(BuildChoice& choice) {
  for (TableOptions& table : choice.tables) TableFieldOf(table, kField) = 0;
}

bool ReadSample(std::string_view value, BuildChoice& choice) {
  if (SampleCharacterCount(value) > kMaxSampleCharacters) return false;
  return ReadText<&BuildChoice::sample>(value, choice);
}

// Whether the install record writes a key: the parts a build is drawn from are, where its file went and
// the preview's line are not (a rebuild after a game update starts from the folder's new original). Those
// added later are written only when set, so that the records of builds without them stay as they were.
enum class Recorded { kYes, kNo, kWhenSet };

// One row per key, in the order a text is written.
struct ChoiceKey {
  const char* name;
  bool (*read)(std::string_view value, BuildChoice& choice);
  std::string (*write)(const BuildChoice& choice);
  void (*reset)(BuildChoice& choice);
  Recorded recorded;
};

template <auto kMember>
constexpr ChoiceKey TextKey(const char* name, Recorded recorded) {
  return {name, ReadText<kMember>, WriteText<kMember>, ResetMember<kMember>, recorded};
}
template <auto kMember>
constexpr ChoiceKey FlagKey(const char* name, Recorded recorded) {
  return {name, ReadFlag<kMember>, WriteFlag<kMember>, ResetMember<kMember>, recorded};
}
template <TableField kField>
constexpr ChoiceKey TablesKey(const char* name, Recorded recorded) {
  return {name, ReadTables<kField>, WriteTables<kField>, ResetTables<kField>, recorded};
}

constexpr Recorded kYes = Recorded::kYes, kNo = Recorded::kNo, kWhenSet = Recorded::kWhenSet;
constexpr ChoiceKey kKeys[] = {
    TextKey<&BuildChoice::face>("face", kYes),
    FlagKey<&BuildChoice::bold>("bold", kYes),
    FlagKey<&BuildChoice::italic>("italic", kYes),
    TextKey<&BuildChoice::fontFile>("fontFile", kYes),
    {"faceIndex", ReadFaceIndex, WriteFaceIndex, ResetMember<&BuildChoice::faceIndex>, kYes},
    TextKey<&BuildChoice::fallback>("fallback", kYes),
    FlagKey<&BuildChoice::fallbackMatch>("fallbackMatch", kWhenSet),
    TextKey<&BuildChoice::base>("base", kNo),
    TextKey<&BuildChoice::gameFolder>("gameFolder", kNo),
    TablesKey<TableField::kHeight>("size", kYes),
    TablesKey<TableField::kShift>("shift", kYes),
    TablesKey<TableField::kContrast>("contrast", kWhenSet),
    TablesKey<TableField::kWeight>("weight", kWhenSet),
    {"sample", ReadSample, WriteText<&BuildChoice::sample>, ResetMember<&BuildChoice::sample>, kNo},
};

const ChoiceKey* FindKey(std::string_view name) {
  for (const ChoiceKey& key : kKeys) {
    if (name == key.name) return &key;
  }
  return nullptr;  // a key of a later version, or a typing error: nothing to apply
}

}  // namespace

ParsedChoice ParseChoice(std::string_view text, ChoiceStart start) {
  ParsedChoice parsed;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool inSection = start == ChoiceStart::kInSection;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      inSection = TrimBlanks(trimmed.substr(1, trimmed.size() - 2)) == kChoiceSection;
      continue;
    }
    const size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    std::string_view value = line.substr(equals + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    const ChoiceKey* known = FindKey(key);
    if (known == nullptr && std::find(parsed.unknown.begin(), parsed.unknown.end(), key) == parsed.unknown.end())
      parsed.unknown.emplace_back(key);
    if (known != nullptr && !known->read(value, parsed.choice)) {
      known->reset(parsed.choice);
      parsed.ignored.emplace_back(key);
    }
  }
  return parsed;
}

std::string FormatChoice(const BuildChoice& choice, ChoiceKeys keys, std::vector<std::string>* leftOut) {
  std::string text;
  for (const ChoiceKey& key : kKeys) {
    if (keys == ChoiceKeys::kBuild && key.recorded == Recorded::kNo) continue;
    const std::string value = key.write(choice);
    if (keys == ChoiceKeys::kBuild && key.recorded == Recorded::kWhenSet && value == key.write(BuildChoice{})) continue;
    // A blank first would be skipped on reading: such a value cannot be written either.
    if (value.find_first_of("\r\n") != std::string::npos || (!value.empty() && (value[0] == ' ' || value[0] == '\t'))) {
      if (leftOut != nullptr) leftOut->emplace_back(key.name);
      continue;
    }
    text += key.name;
    text += '=';
    text += value;
    text += '\n';
  }
  return text;
}
