#include "app/windows/DialogLayout.h"

#include "app/MainDialogTemplate.h"
#include "app/WindowPlacement.h"
#include "app/windows/ButtonFont.h"

namespace {

using main_dialog::PixelRect;

// The frame's size for the template's client area, with the dialog's own styles.
SIZE FrameSize(HWND dialog) {
  const PixelRect client = main_dialog::ToPixels(main_dialog::kDialogRect);
  RECT frame = {0, 0, client.width, client.height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

void LayOutAtTemplatePixels(HWND dialog) {
  const SIZE frame = FrameSize(dialog);
  SetWindowPos(dialog, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // The dialog manager makes the controls in template order, each below the ones before: walking
  // the children from the top finds them in that order (the first preview line's identifier, -1,
  // does not name it).
  HWND control = GetWindow(dialog, GW_CHILD);
  for (const main_dialog::ControlTemplate& entry : main_dialog::kControls) {
    if (control == nullptr) break;
    const PixelRect pixels = main_dialog::ToPixels(entry.rect);
    SetWindowPos(control, nullptr, pixels.x, pixels.y, pixels.width, pixels.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (entry.kind == main_dialog::ControlKind::PushButton && ButtonFont() != nullptr) {
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(ButtonFont()), FALSE);
    }
    if (entry.kind == main_dialog::ControlKind::Static && main_dialog::IsPreviewLine(entry.id)) {
      // Drawn by the dialog from the glyph cells (WM_DRAWITEM); the static keeps its text and font.
      const LONG style = GetWindowLongW(control, GWL_STYLE);
      SetWindowLongW(control, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_OWNERDRAW);
    }
    control = GetWindow(control, GW_HWNDNEXT);
  }
}

void MoveIntoWorkArea(HWND dialog, int x, int y) {
  RECT frame{};
  GetWindowRect(dialog, &frame);
  const RECT wanted = {x, y, x + (frame.right - frame.left), y + (frame.bottom - frame.top)};
  MONITORINFO monitor;
  monitor.cbSize = sizeof monitor;
  window_placement::ScreenRect placed = {wanted.left, wanted.top, wanted.right, wanted.bottom};
  if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    placed = window_placement::FitIntoWorkArea(placed, {work.left, work.top, work.right, work.bottom});
  }
  SetWindowPos(dialog, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
