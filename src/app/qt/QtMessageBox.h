// The window program's message boxes (the sink of platform/MessageBoxSink.h): a Qt message box, modal to the
// main window, so that nothing can be pressed behind a notice. Caption and text arrive as UTF-8.
#pragma once

#include "platform/Win32.h"

class QWidget;

// The window the boxes belong to; null: none (a box then blocks the whole program).
void SetMessageBoxOwner(QWidget* owner);

// Shows the box and returns when the user has closed it: IDYES or IDNO for MB_YESNO, else IDOK.
int ShowQtMessageBox(const char* text, const char* caption, UINT type);
