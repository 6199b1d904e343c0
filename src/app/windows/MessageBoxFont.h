// The window program's message boxes: the system's box (its buttons in the system's language) with the
// text set in a face that has the text's characters. The system's message font has no Chinese characters
// on every system (Wine in a locale other than Chinese links none in), and the text would show as squares.
#pragma once

#include "platform/Win32.h"

// A message box sink (SetMessageBoxSink): text and caption UTF-8, the box owned by the active window. Where
// no installed face has every character of the text, the system's box as it is.
int ShowMessageBoxInChineseFont(const char* textUtf8, const char* captionUtf8, UINT type);
