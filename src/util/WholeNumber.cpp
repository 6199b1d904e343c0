/*
 * Reads a signed decimal number strictly: one wrong character or a value out of range, and there
 * is no number.
 */
#include "util/WholeNumber.h"

std::optional<int> ParseWholeNumber(std::string_view text, const WholeNumberForm& form) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative || (form.plusSign && !text.empty() && text[0] == '+')) text.remove_prefix(1);
  // Nine digits give at most 999999999, so magnitude cannot overflow a 32-bit int.
  if (text.empty() || text.size() > form.maxDigits || form.maxDigits > 9) return std::nullopt;
  int magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
  }
  const int value = negative ? -magnitude : magnitude;
  if (value < form.lowest || value > form.highest) return std::nullopt;
  return value;
}
