// The main dialog in the template's own pixels (app/MainDialogTemplate.h), whatever the system's
// dialog font: the dialog manager sizes a dialog in units of that font, while the picture it shows is
// a fixed 1024 × 768, so the window and its controls are placed again once the dialog exists.
#pragma once

#include "platform/Win32.h"

// Sizes the frame so that the client area is exactly the template's, places every control at its
// template rectangle, gives the buttons a font that has their characters and makes the preview
// lines owner-drawn.
void LayOutAtTemplatePixels(HWND dialog);

// Moves the window's frame to (x, y), or as near as the work area of its screen allows.
void MoveIntoWorkArea(HWND dialog, int x, int y);
