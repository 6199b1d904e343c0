// A whole number as a person writes it in an option or a settings file. Each caller passes its own form:
// how many digits it reads, whether a '+' may lead, and which values it takes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

struct WholeNumberForm {
  size_t maxDigits = 6;   // leading zeros count; at most 9, so that every number read fits an int
  bool plusSign = false;  // a '+' may lead ('-' always may)
  int lowest = 0;
  int highest = 0;
};

// The number the whole of text is: an optional sign, then 1 to maxDigits ASCII digits, within
// lowest..highest. Nothing for anything else (blanks, other characters, an empty text).
std::optional<int> ParseWholeNumber(std::string_view text, const WholeNumberForm& form);
