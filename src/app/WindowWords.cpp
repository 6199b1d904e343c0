/*
 * Fills the catalog's texts and gathers the characters they are made of. WindowText takes a text
 * by its number and passes it to FillMessage with the arguments. WindowCharacters walks the whole
 * catalog, cuts the placeholders, decodes what is left and keeps the first occurrence of each
 * character.
 */
#include "app/WindowWords.h"

#include <algorithm>
#include <string_view>

namespace {

// The catalog's own texts are valid UTF-8: no checking beyond the lead byte.
std::u32string Decode(std::string_view utf8) {
  std::u32string characters;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // 字 is E5 AD 97: E5 lies below F0, so three bytes, and 5, 2D and 17 join to U+5B57.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    characters.push_back(c);
    i += length;
  }
  return characters;
}

// The text without its {name} placeholders.
std::string WithoutPlaceholders(std::string_view text) {
  std::string kept;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const size_t end = text.find('}', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    kept.push_back(text[i]);
  }
  return kept;
}

}  // namespace

std::string WindowText(WindowWord word, std::initializer_list<MessageArgument> arguments) {
  return FillMessage(Words(word), arguments);
}

std::u32string WindowCharacters() {
  std::u32string characters = U"0123456789";
  for (const WindowWordEntry& entry : kWindowWords) {
    for (const char32_t c : Decode(WithoutPlaceholders(entry.text))) {
      // Leaves out the \r and \n of the boxes' texts.
      if (c >= 0x20 && characters.find(c) == std::u32string::npos) characters.push_back(c);
    }
  }
  return characters;
}
