// Text for the platform's UTF-16 calls: the core's GBK bytes, or the system's ANSI code page, to
// UTF-16 and on to UTF-8. Bytes that do not convert become U+FFFD; these are for showing and naming.
#pragma once

#include <string>
#include <string_view>

#include "platform/Win32.h"

std::wstring WideFromGbk(std::string_view gbk);
std::wstring WideFromAnsi(std::string_view ansi);
std::string Utf8FromWide(std::wstring_view wide);
