/*
 * Converts GBK or ANSI text to UTF-16, and UTF-16 to UTF-8, through the system's code page tables.
 * Each conversion calls the system twice, first for the length and then to fill a string of
 * exactly that size; a failed measurement gives an empty string.
 */
#include "platform/windows/WideText.h"

namespace {

std::wstring WideFrom(UINT codePage, std::string_view bytes) {
  // The system call fails on a length of zero, so empty text is answered here.
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring WideFromGbk(std::string_view gbk) {
  return WideFrom(936, gbk);
}

std::wstring WideFromAnsi(std::string_view ansi) {
  return WideFrom(CP_ACP, ansi);
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}
