// Text from outside (a font's names, a path, the player's sample) as it may be shown to a person: in a
// terminal a control character would act instead of showing, and a newline could forge a line.
#pragma once

#include <string>
#include <string_view>

// UTF-8 text with every character that acts instead of showing made visible: \n, \r and \t as such,
// other C0 characters and DEL as \xNN, C1 characters (U+0080–U+009F), the format characters (Unicode's
// Cf: soft hyphen, zero-width spaces and joiners, bidirectional marks and overrides, byte-order mark,
// tags…) and the line and paragraph separators (U+2028, U+2029) as \uNNNN, or \U00NNNNNN beyond
// U+FFFF, and each byte that is not part of valid UTF-8 as \xNN. Everything else is kept as it is.
std::string VisibleText(std::string_view utf8);

// A path as a person reads it (PathForDisplay), its control characters made visible.
std::string VisiblePath(const std::string& path);
