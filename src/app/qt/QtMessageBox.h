// MessageBoxA in the window program: a Qt message box without an owner window, so that the main
// window stays enabled while it is shown. Caption and text arrive as GBK.
#pragma once

#include "platform/Win32.h"

// Shows the box and returns when the user has closed it; IDOK.
int ShowQtMessageBox(const char* text, const char* caption, UINT type);
