// The main window on Windows: dialog 129 of the program's own resources, its dialog procedure,
// and the platform side of the window's routing (app/MainDialogRouting.h).
#pragma once

#include "platform/Win32.h"

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
