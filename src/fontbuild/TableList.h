// The per-table list the command line's --size/--shift/--contrast/--weight and the window's settings file
// share:
// "20=22,64=60", a table by its cell size, then the value for it.
#pragma once

#include <string>
#include <string_view>

#include "fontbuild/FontBuild.h"

// Which option of each table a list sets.
enum class TableField { kHeight, kShift, kContrast, kWeight };

// The field of a table's options that a list sets.
int& TableFieldOf(TableOptions& options, TableField field);
int TableFieldOf(const TableOptions& options, TableField field);

// Why a list was refused, with what each caller needs to say so in its own words.
struct TableListError {
  enum class Kind {
    kNone,
    kBadItem,      // an item that is not TABLE=NUMBER: item
    kNoSuchTable,  // no table of that cell size: cell
    kOutside,      // a value the build refuses: cell, value, lowest, highest
    kTwice,        // a table named twice: cell
  };
  Kind kind = Kind::kNone;
  std::string item;
  int cell = 0;
  int value = 0;
  int lowest = 0;
  int highest = 0;

  explicit operator bool() const { return kind != Kind::kNone; }
};

// Sets `field` of every table from the list: a table it does not name gets 0 (its default), and an
// empty list sets all three to 0. On an error, tables are left as they were.
TableListError ParseTableList(std::string_view list, TableField field, TableOptionsList& tables);

// The list for `field` of tables, naming only the tables whose value is not 0 ("" when none is).
std::string FormatTableList(const TableOptionsList& tables, TableField field);
