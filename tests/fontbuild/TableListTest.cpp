// The per-table list shared by --size/--shift and the settings file: what it sets, what it refuses and
// why (the callers word the reasons), and that a refused list changes nothing.
#include <gtest/gtest.h>

#include "fontbuild/TableList.h"

namespace {

using Kind = TableListError::Kind;

// One tables value runs through the whole test, so each expectation also depends on the calls
// before it. A returned error that tests false means the list was accepted.
TEST(TableList, SetsTheNamedTablesAndDefaultsTheOthers) {
  TableOptionsList tables = {{{30, 5}, {30, 5}, {30, 5}}};
  // Table 24 is not in the list, so its height drops from 30 to 0, while the shifts of 5 stay
  // because only the chosen field is written.
  EXPECT_FALSE(ParseTableList("64=+60,20=22", TableField::kHeight, tables));
  EXPECT_EQ(tables, (TableOptionsList{{{22, 5}, {0, 5}, {60, 5}}}));
  EXPECT_FALSE(ParseTableList("24=-24", TableField::kShift, tables));
  EXPECT_EQ(tables, (TableOptionsList{{{22, 0}, {0, -24}, {60, 0}}}));
  // Formatting goes in table order and leaves out zeros and plus signs: the height list read above
  // as 64=+60,20=22 comes back as 20=22,64=60.
  EXPECT_EQ(FormatTableList(tables, TableField::kHeight), "20=22,64=60");
  EXPECT_EQ(FormatTableList(tables, TableField::kShift), "24=-24");
  EXPECT_FALSE(ParseTableList("", TableField::kHeight, tables));
  EXPECT_EQ(FormatTableList(tables, TableField::kHeight), "");
  // Contrast and weight take their own fields, every step of their ranges, and leave the others.
  EXPECT_FALSE(ParseTableList("20=-3,64=+3", TableField::kContrast, tables));
  // An explicit 0 is accepted for weight, but formatting drops it like a default, so only 24=3 is
  // written back below.
  EXPECT_FALSE(ParseTableList("24=3,20=0", TableField::kWeight, tables));
  EXPECT_EQ(tables, (TableOptionsList{{{0, 0, -3, 0}, {0, -24, 0, 3}, {0, 0, 3, 0}}}));
  EXPECT_EQ(FormatTableList(tables, TableField::kContrast), "20=-3,64=3");
  EXPECT_EQ(FormatTableList(tables, TableField::kWeight), "24=3");
}

TEST(TableList, RefusesWithTheReasonAndChangesNothing) {
  struct Case {
    const char* list;
    TableField field;
    Kind kind;
    std::string item;
    // These stay 0 where the kind has no use for them: a repeated table reports just its cell, and
    // only kOutside fills in the value and both bounds.
    int cell, value, lowest, highest;
  };
  const Case cases[] = {
      {"20=22,", TableField::kHeight, Kind::kBadItem, "", 0, 0, 0, 0},
      {"20 = 1", TableField::kShift, Kind::kBadItem, "20 = 1", 0, 0, 0, 0},
      {"20=1234567", TableField::kHeight, Kind::kBadItem, "20=1234567", 0, 0, 0, 0},
      {"20", TableField::kShift, Kind::kBadItem, "20", 0, 0, 0, 0},
      {"-20=1", TableField::kShift, Kind::kNoSuchTable, "", -20, 0, 0, 0},
      {"32=30", TableField::kHeight, Kind::kNoSuchTable, "", 32, 0, 0, 0},
      {"20=0", TableField::kHeight, Kind::kOutside, "", 20, 0, 1, 40},
      {"64=-65", TableField::kShift, Kind::kOutside, "", 64, -65, -64, 64},
      {"24=30,24=31", TableField::kHeight, Kind::kTwice, "", 24, 0, 0, 0},
      {"20=4", TableField::kContrast, Kind::kOutside, "", 20, 4, -3, 3},
      {"64=-4", TableField::kContrast, Kind::kOutside, "", 64, -4, -3, 3},
      {"24=-1", TableField::kWeight, Kind::kOutside, "", 24, -1, 0, 3},
      {"24=4", TableField::kWeight, Kind::kOutside, "", 24, 4, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Nonzero starting values expose a reset to defaults as well as a partial write: in
    // 24=30,24=31 the first item is valid, yet height 24 must still be 0 afterwards.
    TableOptionsList tables = {{{22, 1}, {0, 0}, {60, -2}}};
    const TableOptionsList before = tables;
    const TableListError error = ParseTableList(c.list, c.field, tables);
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.item, c.item);
    EXPECT_EQ(error.cell, c.cell);
    EXPECT_EQ(error.value, c.value);
    EXPECT_EQ(error.lowest, c.lowest);
    EXPECT_EQ(error.highest, c.highest);
    EXPECT_EQ(tables, before);
  }
}

}  // namespace
