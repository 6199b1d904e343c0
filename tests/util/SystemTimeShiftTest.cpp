/*
 * Checks that shifting a SYSTEMTIME by hours carries through day, month and year in both
 * directions and sets the weekday.
 */
#include "util/SystemTimeShift.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SYSTEMTIME At(int year, int month, int day, int hour, int minute = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  // A fixed non-zero second shows whether a shift leaves the seconds alone.
  t.wSecond = 59;
  return t;
}

TEST(ShiftHours, CarriesIntoTheDate) {
  struct Case {
    SYSTEMTIME from;
    SYSTEMTIME expected;
  };
  const std::vector<Case> cases = {
      {At(2012, 4, 25, 10), At(2012, 4, 25, 18)},
      {At(2025, 12, 31, 20, 30), At(2026, 1, 1, 4, 30)},
      {At(2024, 2, 28, 16), At(2024, 2, 29, 0)},  // leap year
      {At(2023, 2, 28, 16), At(2023, 3, 1, 0)},
      {At(2100, 2, 28, 23), At(2100, 3, 1, 7)},   // century, not a leap year
      {At(2012, 4, 30, 15, 59), At(2012, 4, 30, 23, 59)},
  };
  for (const Case& c : cases) {
    // For example, 20:30 on 31 December 2025 plus 8 hours is 28:30, which becomes 04:30 on 1
    // January 2026.
    const SYSTEMTIME shifted = ShiftHours(c.from, 8);
    EXPECT_EQ(shifted.wYear, c.expected.wYear);
    EXPECT_EQ(shifted.wMonth, c.expected.wMonth);
    EXPECT_EQ(shifted.wDay, c.expected.wDay);
    EXPECT_EQ(shifted.wHour, c.expected.wHour);
    EXPECT_EQ(shifted.wMinute, c.expected.wMinute);
    EXPECT_EQ(shifted.wSecond, 59);
  }
  EXPECT_EQ(ShiftHours(At(2026, 1, 1, 4), -8).wDay, 31);
  // At leaves wDayOfWeek at 0, so the 4 must be worked out from the shifted date.
  EXPECT_EQ(ShiftHours(At(2026, 12, 16, 20), 8).wDayOfWeek, 4) << "2026-12-17 is a Thursday";
}

}  // namespace
