// The platform's text code pages: the GBK bytes the core holds (code page 936), UTF-8 for paths and
// for people, and on Windows UTF-16 for the system's W functions. iconv on POSIX, the system's own
// code page 936 tables on Windows; the only place text changes encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whole-text conversions; bytes that do not convert become U+FFFD (to UTF-8) or '?' (to GBK).
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// The Unicode code point of one GBK character given as lead byte × 256 + trail byte
// (or a single byte below 0x80); nothing when the code is not a GBK character.
std::optional<char32_t> GbkCodeToUnicode(uint32_t code);

#ifdef _WIN32
// UTF-16 for the W functions, from the core's GBK text, from UTF-8 (paths) or from the system's ANSI
// code page; and back to UTF-8. Bytes that do not convert become U+FFFD.
std::wstring WideFromGbk(std::string_view gbk);
std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromAnsi(std::string_view ansi);
std::string Utf8FromWide(std::wstring_view wide);
#endif
