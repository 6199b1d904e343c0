// The choice's text form, shared by every file that holds one (the window's settings file, the install
// record beside a game's font): key=value lines, one key per part of the choice.
//
//   face=WenQuanYi Micro Hei
//   bold=false
//   size=20=22,64=60
//
// Every value is the rest of its line after '=' (blanks right after '=' skipped), taken literally: no
// quoting, no escapes, commas are not lists, backslashes are path separators. A "[name]" line opens a
// section; only the lines of [build] are read. Unknown keys, comments (';', '#') and lines without '=' are
// passed over; a key given twice keeps its last value. A nonsensical value is the default for that part,
// and its key is named in `ignored`. One table of keys reads, writes and resets every part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fontbuild/BuildChoice.h"

// The section of a file whose lines are the choice.
inline constexpr char kChoiceSection[] = "build";

// The highest face index read (collections hold far fewer faces).
inline constexpr int kMaxFaceIndex = 65535;

struct ParsedChoice {
  BuildChoice choice;
  std::vector<std::string> ignored;  // in text order
  std::vector<std::string> unknown;  // keys the table does not know, in text order, once each

  bool operator==(const ParsedChoice&) const = default;
};

// Where the text starts: inside [build] (a record's lines, or the lines of the section alone), or before
// any section (a whole settings file: lines before "[build]" are not the choice's).
enum class ChoiceStart { kInSection, kBeforeSection };

// The choice a text holds (a UTF-8 byte-order mark allowed, CRLF or LF).
ParsedChoice ParseChoice(std::string_view text, ChoiceStart start = ChoiceStart::kInSection);

// Which keys a text is written with: every one, or only those the build depends on (the install record:
// not where the file went, nor the preview's line).
enum class ChoiceKeys { kAll, kBuild };

// The key=value lines of the choice, in the table's order, each ending in '\n' (no section line). A value
// holding a line break, or beginning with a blank, cannot be written and is left out (read back as the
// default); its key goes to *leftOut.
std::string FormatChoice(const BuildChoice& choice, ChoiceKeys keys = ChoiceKeys::kAll,
                         std::vector<std::string>* leftOut = nullptr);
