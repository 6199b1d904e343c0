#include "app/windows/MessageBoxFont.h"

#include <algorithm>
#include <string>

#include "app/windows/ButtonFont.h"
#include "platform/TextCodes.h"

namespace {

// The box being opened on this thread, while MessageBoxW runs.
struct PendingBox {
  HHOOK hook = nullptr;
  HFONT font = nullptr;
  const std::wstring* text = nullptr;
  HWND box = nullptr;
  WNDPROC boxProc = nullptr;  // the system's, which the box's own is put in front of
};
constexpr UINT kSetTextFont = WM_APP + 1;
thread_local PendingBox* g_pending = nullptr;

RECT RectInParent(HWND window, HWND parent) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The static control that shows the box's text.
HWND TextControl(HWND box, const std::wstring& text) {
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t shown[4096] = {};
    GetWindowTextW(child, shown, static_cast<int>(std::size(shown)));
    if (!text.empty() && text == shown) return child;
  }
  return nullptr;
}

// Sets the text's font and makes room for it: the system laid the box out for its own font. The
// controls below the text move down and the box grows about its centre.
void SetTextFont(HWND box, HFONT font, const std::wstring& text) {
  HWND label = TextControl(box, text);
  if (label == nullptr) return;
  const RECT place = RectInParent(label, box);
  HDC dc = GetDC(label);
  HGDIOBJ previous = SelectObject(dc, font);
  RECT needed{};
  DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  const int width = place.right - place.left, height = place.bottom - place.top;
  const int dx = std::max<int>(0, needed.right - width), dy = std::max<int>(0, needed.bottom - height);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowPos(label, nullptr, 0, 0, width + dx, height + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT at = RectInParent(child, box);
    if (child == label || at.top < place.bottom) continue;
    SetWindowPos(child, nullptr, at.left + dx / 2, at.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT frame{};
  GetWindowRect(box, &frame);
  SetWindowPos(box, nullptr, frame.left - dx / 2, frame.top - dy / 2, frame.right - frame.left + dx,
               frame.bottom - frame.top + dy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PendingBox* pending = g_pending;
  if (pending == nullptr || window != pending->box) return DefWindowProcW(window, message, wParam, lParam);
  if (message == kSetTextFont) {
    SetTextFont(window, pending->font, *pending->text);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
  }
  return CallWindowProcW(pending->boxProc, window, message, wParam, lParam);
}

// The system may activate its box before it has placed every control: the font is set once the box
// handles its queue, after its own layout.
LRESULT CALLBACK WatchForTheBox(int code, WPARAM wParam, LPARAM lParam) {
  PendingBox* pending = g_pending;
  if (code == HCBT_ACTIVATE && pending != nullptr && pending->box == nullptr) {
    const auto box = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    GetClassNameW(box, className, static_cast<int>(std::size(className)));
    if (std::wstring(className) == L"#32770") {
      pending->box = box;
      pending->boxProc =
          reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc)));
      PostMessageW(box, kSetTextFont, 0, 0);
    }
  }
  return CallNextHookEx(pending != nullptr ? pending->hook : nullptr, code, wParam, lParam);
}

}  // namespace

int ShowMessageBoxInChineseFont(const char* textUtf8, const char* captionUtf8, UINT type) {
  const std::wstring text = WideFromUtf8(textUtf8 != nullptr ? textUtf8 : "");
  const std::wstring caption = WideFromUtf8(captionUtf8 != nullptr ? captionUtf8 : "");
  PendingBox pending;
  pending.text = &text;
  pending.font = CreateSmoothFontWithCharacters(text);
  if (pending.font != nullptr) {
    pending.hook = SetWindowsHookExW(WH_CBT, &WatchForTheBox, nullptr, GetCurrentThreadId());
    g_pending = &pending;
  }
  const int result =
      MessageBoxW(GetActiveWindow(), text.c_str(), captionUtf8 != nullptr ? caption.c_str() : nullptr, type);
  g_pending = nullptr;
  if (pending.hook != nullptr) UnhookWindowsHookEx(pending.hook);
  if (pending.font != nullptr) DeleteObject(pending.font);
  return result;
}
