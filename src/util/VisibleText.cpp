#include "util/VisibleText.h"

#include <cstdint>
#include <cstdio>

#include "platform/Paths.h"

namespace {

// The length of the valid UTF-8 sequence at text[at] and its code point, or 0 when there is none.
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t* codePoint) {
  const auto lead = static_cast<uint8_t>(text[at]);
  size_t length = 0;
  uint32_t value = 0;
  uint32_t lowest = 0;
  if (lead < 0x80) return *codePoint = lead, 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, lowest = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, lowest = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, lowest = 0x10000;
  else return 0;
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = value << 6 | (next & 0x3F);
  }
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *codePoint = value;
  return length;
}

struct CodeRange {
  uint32_t first;
  uint32_t last;
};

// The format characters (Unicode's Cf) and the line and paragraph separators (Zl, Zp): each is either
// invisible or acts on the text around it (reorders it, joins or breaks it, starts a new line), so a name
// holding one could hide, disguise or forge what is printed beside it.
constexpr CodeRange kFormatAndSeparators[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool ActsInsteadOfShowing(uint32_t codePoint) {
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) return true;  // Cc: C0, DEL and C1
  for (const CodeRange& range : kFormatAndSeparators) {
    if (codePoint >= range.first && codePoint <= range.last) return true;
  }
  return false;
}

std::string Escaped(const char* format, uint32_t value) {
  char escape[16];
  std::snprintf(escape, sizeof escape, format, static_cast<unsigned>(value));
  return escape;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    uint32_t codePoint = 0;
    const size_t length = DecodeUtf8(utf8, at, &codePoint);
    if (length == 0) {
      shown += Escaped("\\x%02x", static_cast<uint8_t>(utf8[at]));
      ++at;
      continue;
    }
    if (!ActsInsteadOfShowing(codePoint)) {
      shown.append(utf8.substr(at, length));
    } else if (codePoint == '\n') {
      shown += "\\n";
    } else if (codePoint == '\r') {
      shown += "\\r";
    } else if (codePoint == '\t') {
      shown += "\\t";
    } else {
      shown += Escaped(codePoint < 0x80 ? "\\x%02x" : codePoint <= 0xFFFF ? "\\u%04x" : "\\U%08x", codePoint);
    }
    at += length;
  }
  return shown;
}

std::string VisiblePath(const std::string& path) {
  return VisibleText(PathForDisplay(path.c_str()));
}
