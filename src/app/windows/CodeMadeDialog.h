// Modal dialogs made without a resource template: their procedure creates the controls in WM_INITDIALOG
// at fixed pixel places, so that they look the same whatever the system's dialog font.
#pragma once

#include <string>

#include "platform/Win32.h"

// Runs a modal dialog owned by `owner` (caption, frame, system menu; no controls of its own); the
// procedure receives `parameter` with WM_INITDIALOG. The value it ends with (EndDialog), -1 on failure.
INT_PTR RunModalDialog(HWND owner, DLGPROC procedure, LPARAM parameter);

// Sets the caption and sizes the frame so that the client area is width × height, centred over the owner.
void PlaceDialog(HWND dialog, const wchar_t* caption, int width, int height);

// A child control at its pixel rectangle (left, top, right, bottom), in `font` when there is one.
HWND AddDialogControl(HWND dialog, HFONT font, const wchar_t* windowClass, const std::wstring& text,
                      DWORD style, RECT place, int id, void* creationData = nullptr);
