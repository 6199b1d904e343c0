/*
 * Builds modal dialogs from a template held in memory and lays them out in pixels. RunModalDialog
 * blocks until the procedure calls EndDialog; during WM_INITDIALOG that procedure sizes the frame
 * with PlaceDialog and fills it through AddDialogControl. No state is kept here: fonts and
 * creation data stay the caller's.
 */
#include "app/windows/CodeMadeDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <vector>

INT_PTR RunModalDialog(HWND owner, DLGPROC procedure, LPARAM parameter) {
  // DLGTEMPLATE, then no menu, the dialog class and no title (set once created), DWORD aligned.
  std::vector<DWORD> storage((sizeof(DLGTEMPLATE) + 3 * sizeof(WORD) + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  // The zeroed rest matters: 18 bytes of header and three empty WORDs fill six DWORDs, and a
  // control count of 0 ends the template there.
  auto* shape = reinterpret_cast<DLGTEMPLATE*>(storage.data());
  // Without DS_SETFONT no font record may follow the title.
  shape->style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const auto module = owner != nullptr ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE))
                                       : GetModuleHandleW(nullptr);
  return DialogBoxIndirectParamW(module, shape, owner, procedure, parameter);
}

void PlaceDialog(HWND dialog, const wchar_t* caption, int width, int height) {
  SetWindowTextW(dialog, caption);
  RECT frame = {0, 0, width, height};
  // The rectangle grows outwards, left and top going negative, so the frame's size is the
  // difference of its edges.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  RECT owner = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (HWND parent = GetWindow(dialog, GW_OWNER)) GetWindowRect(parent, &owner);
  // An owner from 100 to 900 and a 400 wide frame give 300; a negative result becomes 0, keeping
  // the caption reachable.
  const int x = std::max<int>(0, owner.left + (owner.right - owner.left - frameWidth) / 2);
  const int y = std::max<int>(0, owner.top + (owner.bottom - owner.top - frameHeight) / 2);
  SetWindowPos(dialog, nullptr, x, y, frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND AddDialogControl(HWND dialog, HFONT font, const wchar_t* windowClass, const std::wstring& text,
                      DWORD style, RECT place, int id, void* creationData) {
  // The comparison is case-sensitive, so callers pass the WC_ constants.
  const bool framed = wcscmp(windowClass, WC_EDITW) == 0 || wcscmp(windowClass, WC_LISTBOXW) == 0;
  HWND control =
      CreateWindowExW(framed ? WS_EX_CLIENTEDGE : 0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                      place.left, place.top, place.right - place.left, place.bottom - place.top, dialog,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), creationData);
  if (control != nullptr && font != nullptr)
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}
