/*
 * Moves a date and time by whole hours. The date becomes a day number, day and hour become one
 * count of hours, and the shifted count is split back the same way, so month ends, leap days and
 * year ends carry without special cases. Minutes and smaller fields pass through as they came.
 */
#include "util/SystemTimeShift.h"

#include <cstdint>

namespace {

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so that a leap day falls at the end of its year: February 2024
  // counts as month 11 of 2023.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  *month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  *year = static_cast<int64_t>(yearOfEra) + era * 400 + (*month <= 2);
}

}  // namespace

SYSTEMTIME ShiftHours(const SYSTEMTIME& time, int hours) {
  const int64_t days = DaysFromCivil(time.wYear, time.wMonth, time.wDay);
  int64_t totalHours = days * 24 + time.wHour + hours;
  // Rounds down, not towards zero, which keeps the hour in 0..23: a total of -1 gives day -1 and
  // hour 23.
  int64_t shiftedDays = totalHours >= 0 ? totalHours / 24 : (totalHours - 23) / 24;
  SYSTEMTIME shifted = time;
  shifted.wHour = static_cast<WORD>(totalHours - shiftedDays * 24);
  int64_t year;
  unsigned month;
  unsigned day;
  CivilFromDays(shiftedDays, &year, &month, &day);
  shifted.wYear = static_cast<WORD>(year);
  shifted.wMonth = static_cast<WORD>(month);
  shifted.wDay = static_cast<WORD>(day);
  // 1970-01-01 was a Thursday.
  shifted.wDayOfWeek = static_cast<WORD>(((shiftedDays % 7) + 7 + 4) % 7);
  return shifted;
}
