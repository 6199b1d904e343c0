/*
 * Reads and writes the text list that sets one option for each glyph table, such as "20=22,64=60".
 * Parsing checks one item at a time on a copy of the options and stores the copy only when the
 * whole list has passed; the first fault ends it with the details a caller needs to report.
 * Formatting leaves out zeros, which parsing restores as the default of tables not named.
 */
#include "fontbuild/TableList.h"

#include <algorithm>

#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphTone.h"
#include "util/WholeNumber.h"

namespace {

// A table's cell size and its value: a sign allowed, at most six digits; each table then judges the value.
constexpr WholeNumberForm kListNumberForm = {
    .maxDigits = 6, .plusSign = true, .lowest = -999999, .highest = 999999};

TableListError Refusal(TableListError::Kind kind, int cell) {
  TableListError error;
  error.kind = kind;
  error.cell = cell;
  return error;
}

// The values a build takes for the field in a table of that cell size.
struct FieldRange {
  int lowest;
  int highest;
};
// Supplies only the bounds named in a refusal, while Allowed makes the decision, so the two must
// stay in agreement. For a 24-pixel table, height gives 1 to 48 and shift -24 to 24.
FieldRange RangeOf(TableField field, uint32_t pixels) {
  switch (field) {
    case TableField::kHeight: return {1, static_cast<int>(2 * pixels)};
    case TableField::kShift: return {-static_cast<int>(pixels), static_cast<int>(pixels)};
    case TableField::kContrast: return {kLowestContrast, kHighestContrast};
    case TableField::kWeight: return {kLowestWeight, kHighestWeight};
  }
  return {0, 0};
}
bool Allowed(TableField field, uint32_t pixels, int value) {
  switch (field) {
    case TableField::kHeight: return TableHeightAllowed(pixels, value);
    case TableField::kShift: return TableShiftAllowed(pixels, value);
    case TableField::kContrast: return TableContrastAllowed(value);
    case TableField::kWeight: return TableWeightAllowed(value);
  }
  return false;
}

int& Field(TableOptions& options, TableField field) { return TableFieldOf(options, field); }

}  // namespace

int& TableFieldOf(TableOptions& options, TableField field) {
  switch (field) {
    case TableField::kHeight: return options.height;
    case TableField::kShift: return options.shift;
    case TableField::kContrast: return options.contrast;
    case TableField::kWeight: return options.weight;
  }
  return options.height;
}
int TableFieldOf(const TableOptions& options, TableField field) {
  // The copy lets the read-only overload share the other one's switch; the field is returned by
  // value, so nothing refers to the copy afterwards.
  TableOptions copy = options;
  return TableFieldOf(copy, field);
}

TableListError ParseTableList(std::string_view list, TableField field, TableOptionsList& tables) {
  using Kind = TableListError::Kind;
  TableOptionsList read = tables;
  // Clearing the field first is what gives tables missing from the list their default; the other
  // three fields keep their values.
  for (TableOptions& options : read) Field(options, field) = 0;
  bool seen[std::tuple_size_v<TableOptionsList>] = {};
  // The <= lets a trailing comma count as an empty last item, so "20=22," is refused as a bad
  // item. After the last item start is size + 1, which ends the loop.
  for (size_t start = 0; !list.empty() && start <= list.size();) {
    // With no further comma find gives npos, and min turns that into the end of the list.
    const size_t end = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, end - start);
    start = end + 1;
    const size_t equals = item.find('=');
    const std::optional<int> cellNumber = equals == std::string_view::npos
                                              ? std::nullopt
                                              : ParseWholeNumber(item.substr(0, equals), kListNumberForm);
    const std::optional<int> valueNumber =
        cellNumber ? ParseWholeNumber(item.substr(equals + 1), kListNumberForm) : std::nullopt;
    if (!valueNumber) {
      TableListError error = Refusal(Kind::kBadItem, 0);
      error.item = item;
      return error;
    }
    const int cell = *cellNumber;
    const int value = *valueNumber;
    size_t table = 0;
    while (table < read.size() && static_cast<int>(fontfile::kGlyphTables[table].cellPixels) != cell) ++table;
    if (table == read.size()) return Refusal(Kind::kNoSuchTable, cell);
    const uint32_t pixels = fontfile::kGlyphTables[table].cellPixels;
    // The value is judged before repetition, so a second entry for a table that is also out of
    // range is reported as kOutside, not kTwice.
    if (!Allowed(field, pixels, value)) {
      TableListError error = Refusal(Kind::kOutside, cell);
      error.value = value;
      error.lowest = RangeOf(field, pixels).lowest;
      error.highest = RangeOf(field, pixels).highest;
      return error;
    }
    if (seen[table]) return Refusal(Kind::kTwice, cell);
    seen[table] = true;
    Field(read[table], field) = value;
  }
  tables = read;
  return {};
}

std::string FormatTableList(const TableOptionsList& tables, TableField field) {
  std::string list;
  for (size_t i = 0; i < tables.size(); ++i) {
    const int value = TableFieldOf(tables[i], field);
    if (value == 0) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(fontfile::kGlyphTables[i].cellPixels) + "=" + std::to_string(value);
  }
  return list;
}
