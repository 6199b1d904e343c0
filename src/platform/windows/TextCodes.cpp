// Text conversions through the system's own code page tables (936 for GBK).
#include "platform/TextCodes.h"

#include <windows.h>

#include <algorithm>

#include "platform/GbkBytes.h"

namespace {

constexpr UINT kGbk = 936;
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

// Exact conversion of bytes in a code page to UTF-16; nothing when any byte does not convert.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return wide;
}

// Conversion of bytes in a code page to UTF-16 where each byte that does not convert becomes U+FFFD.
std::wstring WideFrom(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

// Exact conversion of UTF-16 to GBK: nothing when a character has no GBK form (no best-fit look-alikes).
std::optional<std::string> WideToGbk(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length =
      WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string gbk(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), length, nullptr, nullptr);
  return gbk;
}

size_t GbkCharacterLength(std::string_view text, size_t at) {
  return at + 1 < text.size() && IsDBCSLeadByteEx(kGbk, static_cast<BYTE>(text[at])) ? 2 : 1;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  if (const std::optional<std::wstring> whole = ToWide(kGbk, gbk)) return Utf8FromWide(*whole);
  // Some byte does not convert: go character by character, each bad byte giving one U+FFFD.
  std::string utf8;
  for (size_t at = 0; at < gbk.size();) {
    const size_t length = GbkCharacterLength(gbk, at);
    if (const std::optional<std::wstring> wide = ToWide(kGbk, gbk.substr(at, length))) {
      utf8 += Utf8FromWide(*wide);
      at += length;
    } else {
      utf8 += kReplacementUtf8;
      at += 1;
    }
  }
  return utf8;
}

std::string Utf8ToGbk(std::string_view utf8) {
  if (const std::optional<std::wstring> whole = ToWide(CP_UTF8, utf8)) {
    if (const std::optional<std::string> gbk = WideToGbk(*whole)) return *gbk;
  }
  // Some character does not convert: each such whole character becomes '?'.
  std::string gbk;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length =
        std::min(gbk_bytes::Utf8SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    const std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8.substr(at, length));
    const std::optional<std::string> converted = wide ? WideToGbk(*wide) : std::nullopt;
    gbk += converted ? *converted : std::string("?");
    at += length;
  }
  return gbk;
}

std::optional<char32_t> GbkCodeToUnicode(uint32_t code) {
  const std::optional<std::string> bytes = gbk_bytes::CodeBytes(code);
  if (!bytes) return std::nullopt;
  // A pair must decode as one character, not as a lead byte and a separate single byte.
  const std::optional<std::wstring> wide = ToWide(kGbk, *bytes);
  if (!wide || wide->size() != 1) return std::nullopt;
  return static_cast<char32_t>((*wide)[0]);
}

std::wstring WideFromGbk(std::string_view gbk) { return WideFrom(kGbk, gbk); }

std::wstring WideFromUtf8(std::string_view utf8) { return WideFrom(CP_UTF8, utf8); }

std::wstring WideFromAnsi(std::string_view ansi) { return WideFrom(CP_ACP, ansi); }

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}
