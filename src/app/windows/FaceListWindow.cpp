#include "app/windows/FaceListWindow.h"

#include <commctrl.h>

#include "app/windows/ButtonFont.h"
#include "app/windows/CodeMadeDialog.h"
#include "platform/TextCodes.h"

namespace {

constexpr int kClientWidth = 440;
constexpr int kClientHeight = 330;

struct Choice {
  const std::vector<std::string>& faceNames;
  HFONT font = nullptr;
  int chosen = -1;
};

INT_PTR CALLBACK ListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      choice = reinterpret_cast<Choice*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      choice->font = CreateFontWithCharacters(L"这个文件里有个字体请选一第：确定取消0123456789");
      PlaceDialog(dialog, L"选择字体", kClientWidth, kClientHeight);
      const std::wstring question =
          L"这个文件里有 " + std::to_wstring(choice->faceNames.size()) + L" 个字体，请选一个：";
      AddDialogControl(dialog, choice->font, WC_STATICW, question, SS_LEFT | SS_NOPREFIX, {16, 12, 424, 34},
                       -1);
      HWND list = AddDialogControl(dialog, choice->font, WC_LISTBOXW, L"",
                                   WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                   {16, 40, 424, 278}, face_list_window::kList);
      for (size_t i = 0; i < choice->faceNames.size(); ++i) {
        const std::wstring item =
            L"第 " + std::to_wstring(i) + L" 个：" + WideFromUtf8(choice->faceNames[i]);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      SendMessageW(list, LB_SETCURSEL, 0, 0);
      AddDialogControl(dialog, choice->font, WC_BUTTONW, L"确定", WS_TABSTOP | BS_DEFPUSHBUTTON,
                       {224, 288, 320, 316}, IDOK);
      AddDialogControl(dialog, choice->font, WC_BUTTONW, L"取消", WS_TABSTOP | BS_PUSHBUTTON,
                       {328, 288, 424, 316}, IDCANCEL);
      SetFocus(list);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      if (choice == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      if (id == IDOK || (id == face_list_window::kList && HIWORD(wParam) == LBN_DBLCLK)) {
        const LRESULT selected = SendDlgItemMessageW(dialog, face_list_window::kList, LB_GETCURSEL, 0, 0);
        if (selected == LB_ERR) return TRUE;  // nothing selected: nothing to take
        choice->chosen = static_cast<int>(selected);
        EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
    case WM_DESTROY:
      if (choice != nullptr && choice->font != nullptr) DeleteObject(choice->font);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<int> ChooseFaceFromList(HWND owner, const std::vector<std::string>& faceNames) {
  if (faceNames.empty()) return std::nullopt;
  Choice choice{faceNames};
  if (RunModalDialog(owner, &ListProc, reinterpret_cast<LPARAM>(&choice)) != IDOK || choice.chosen < 0)
    return std::nullopt;
  return choice.chosen;
}
