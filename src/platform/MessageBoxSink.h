// Where MessageBoxA's text goes on platforms without the real one. Texts and captions are GBK.
#pragma once

#include "platform/Win32.h"

using MessageBoxSink = int (*)(const char* text, const char* caption, UINT type);

// Installs a sink and returns the previous one; null restores the default (stderr, as UTF-8).
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);
