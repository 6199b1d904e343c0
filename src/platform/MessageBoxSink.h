// Where message boxes go: the real message box on Windows, stderr elsewhere, unless the program installs
// a sink of its own. A sink takes UTF-8: the build's MessageBoxA (GBK text, as the core holds it) is
// converted on the way, and the window's own boxes (MessageBoxUtf8) arrive as they are, so that a path
// outside GBK reaches the box whole.
#pragma once

#include "platform/Win32.h"

using MessageBoxSink = int (*)(const char* textUtf8, const char* captionUtf8, UINT type);

// Installs a sink and returns the previous one; null restores the default (on Windows the real message
// box, elsewhere stderr).
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// A box of UTF-8 text, through the installed sink; its answer (IDOK, IDYES, IDNO).
int MessageBoxUtf8(const char* textUtf8, const char* captionUtf8, UINT type);
