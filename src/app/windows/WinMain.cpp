// velmora-fonttool.exe: the window program. Choose a face, see the preview in it, save the rebuilt
// game font beside the program.
#include "app/WindowWords.h"
#include "app/windows/MainDialogWin32.h"
#include "app/windows/MessageBoxFont.h"
#include "platform/MessageBoxSink.h"
#include "platform/TextCodes.h"

namespace {

constexpr int kMainDialog = 129;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
  SetMessageBoxSink(&ShowMessageBoxInChineseFont);
  // A Unicode window: its caption and texts read right whatever the system's ANSI code page.
  HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(kMainDialog), nullptr, &MainDialogProc, 0);
  if (dialog == nullptr) {
    // Without its window the program could only wait unseen: say so and end.
    MessageBoxW(nullptr, WideFromUtf8(Words(WindowWord::kNoMainWindow)).c_str(),
                WideFromUtf8(Words(WindowWord::kErrorCaption)).c_str(), MB_OK | MB_ICONERROR);
    return 1;
  }
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);

  // No dialog keyboard handling: Tab, Enter and Esc go to the focused control as they are.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
