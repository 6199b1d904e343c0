/*
 * Strips blanks from both ends of a C string inside the caller's own buffer, without allocating.
 */
#include "util/TrimSpaces.h"

#include <cstring>

char* TrimSpaces(char* text, int mode, uint32_t* outLength) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
  if (length == 0) {
    if (outLength != nullptr) *outLength = 0;
    return text;
  }
  size_t leading = 0;
  while (text[leading] == ' ') ++leading;
  const auto remaining = static_cast<uint32_t>(length - leading);
  switch (mode) {
    case 0:
      if (outLength != nullptr) *outLength = remaining;
      return text + leading;
    case 1:
      // The two ranges can overlap, which memmove allows; the extra byte carries the terminating
      // NUL along.
      std::memmove(text, text + leading, remaining + 1);
      if (outLength != nullptr) *outLength = remaining;
      return text;
    default:
      return nullptr;
  }
}
