#include "fontbuild/TableList.h"

#include <algorithm>

#include "fontbuild/FontFileLayout.h"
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

int& Field(TableOptions& options, TableField field) {
  return field == TableField::kHeight ? options.height : options.shift;
}

}  // namespace

TableListError ParseTableList(std::string_view list, TableField field, TableOptionsList& tables) {
  using Kind = TableListError::Kind;
  TableOptionsList read = tables;
  for (TableOptions& options : read) Field(options, field) = 0;
  bool seen[std::tuple_size_v<TableOptionsList>] = {};
  for (size_t start = 0; !list.empty() && start <= list.size();) {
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
    const bool heights = field == TableField::kHeight;
    if (!(heights ? TableHeightAllowed(pixels, value) : TableShiftAllowed(pixels, value))) {
      TableListError error = Refusal(Kind::kOutside, cell);
      error.value = value;
      error.lowest = heights ? 1 : -static_cast<int>(pixels);
      error.highest = static_cast<int>(heights ? 2 * pixels : pixels);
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
    const int value = field == TableField::kHeight ? tables[i].height : tables[i].shift;
    if (value == 0) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(fontfile::kGlyphTables[i].cellPixels) + "=" + std::to_string(value);
  }
  return list;
}
