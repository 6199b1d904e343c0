// Where MessageBoxA's text goes: the real message box on Windows, stderr elsewhere, unless the program
// installs a sink of its own. Texts and captions are GBK.
#pragma once

#include "platform/Win32.h"

using MessageBoxSink = int (*)(const char* text, const char* caption, UINT type);

// Installs a sink and returns the previous one; null restores the default (on Windows the real message
// box, elsewhere stderr as UTF-8).
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);
