// Prints how this platform decodes every double-byte code of code page 936: "XXXX YYYY" a line
// (GBK code, Unicode scalar), codes it cannot decode left out. Built for Linux and for Windows, so
// that a comparison of their font builds can tell the characters the two decode alike.
#include <cstdio>
#include <optional>

#include "platform/TextCodes.h"

int main() {
  for (uint32_t lead = 0x81; lead <= 0xFE; ++lead) {
    for (uint32_t trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const uint32_t code = lead * 256 + trail;
      const std::optional<char32_t> scalar = GbkCodeToUnicode(code);
      if (scalar) std::printf("%04X %04X\n", static_cast<unsigned>(code), static_cast<unsigned>(*scalar));
    }
  }
  return 0;
}
