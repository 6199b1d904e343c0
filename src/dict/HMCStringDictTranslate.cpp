// Incremental prefix translation: a text that arrives in pieces spells out a key; each piece is
// answered with the matching piece of the key's value, key and value taken to run byte for byte.
#include <cstring>
#include <memory>
#include <new>

#include "dict/HMCStringDict.h"
#include "util/TrimSpaces.h"

namespace {

enum TranslateResult { kNothing = 0, kPiece = 1, kLastPiece = 2 };

bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// The bytes of value that answer n bytes of key: n, one more where a double-byte character
// straddles the n-th byte, fewer where the value ends first.
size_t MeasurePiece(const char* value, size_t n) {
  const auto* v = reinterpret_cast<const unsigned char*>(value);
  size_t i = 0;
  while (i < n) {
    if (IsLeadByte(v[i]) && IsTrailByte(v[i + 1])) {
      i += 2;
    } else if (v[i] == 0) {
      break;
    } else {
      ++i;
    }
  }
  return i;
}

bool BeginsWith(const char* text, const char* prefix, size_t n) {
  return std::strncmp(text, prefix, n) == 0;
}

const char* SkipBlanks(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

}  // namespace

int HMCStringDict::TranslatePieceA(const char* text, char* out, uint32_t size) {
  if (text == nullptr || out == nullptr || size == 0) return kNothing;

  // A private trimmed copy: blanks around a piece do not count.
  const size_t textLength = std::strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[textLength + 4]);
  if (copy == nullptr) return kNothing;
  std::memcpy(copy.get(), text, textLength + 1);
  uint32_t n = 0;
  const char* piece = TrimSpaces(copy.get(), 0, &n);

  // Hands out the piece of value that answers n bytes of key, and moves on past both.
  auto handOut = [&](const char* key, const char* value) {
    const size_t p = MeasurePiece(value, n);
    if (p >= size) {
      EndTranslation();
      return kNothing;
    }
    std::memcpy(out, value, p);
    out[p] = '\0';
    CursorKey = SkipBlanks(key + n);
    CursorValue = value + p;
    // Only blanks left of the key: the translation is over.
    if (*CursorKey == '\0') EndTranslation();
    return kPiece;
  };

  if (*CursorKey != '\0') {
    if (!BeginsWith(CursorKey, piece, n)) {
      EndTranslation();
      return kNothing;
    }
    if (CursorKey[n] != '\0') return handOut(CursorKey, CursorValue);
    // The piece completes the key: the whole rest of the value goes out.
    const size_t rest = std::strlen(CursorValue);
    if (rest >= size) {
      EndTranslation();
      return kNothing;
    }
    std::memcpy(out, CursorValue, rest + 1);
    EndTranslation();
    return kLastPiece;
  }

  // Whole keys are not translated piece by piece; among the keys the piece begins, the first is taken.
  uint32_t position = 0;
  if (Entries == nullptr || SearchKey(piece, &position)) return kNothing;
  if (position >= Count || !BeginsWith(Entries[position].ENG, piece, n)) return kNothing;
  return handOut(Entries[position].ENG, Entries[position].CHI);
}
