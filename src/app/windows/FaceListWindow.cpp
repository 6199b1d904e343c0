#include "app/windows/FaceListWindow.h"

#include <commctrl.h>

#include "app/windows/ButtonFont.h"
#include "app/windows/CodeMadeDialog.h"
#include "platform/TextCodes.h"

namespace {

constexpr int kClientWidth = 440;
constexpr int kClientHeight = 330;

struct Choice {
  const wchar_t* title;
  std::wstring question;
  std::vector<std::wstring> items;
  HFONT font = nullptr;
  int offered = 0;  // the item selected at first
  int chosen = -1;
};

INT_PTR CALLBACK ListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      choice = reinterpret_cast<Choice*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      std::wstring characters = std::wstring(choice->title) + choice->question + L"确定取消";
      for (const std::wstring& item : choice->items) characters += item;
      choice->font = CreateFontWithCharacters(characters.c_str());
      PlaceDialog(dialog, choice->title, kClientWidth, kClientHeight);
      AddDialogControl(dialog, choice->font, WC_STATICW, choice->question, SS_LEFT | SS_NOPREFIX,
                       {16, 12, 424, 34}, -1);
      HWND list = AddDialogControl(dialog, choice->font, WC_LISTBOXW, L"",
                                   WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                   {16, 40, 424, 278}, face_list_window::kList);
      for (const std::wstring& item : choice->items) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      SendMessageW(list, LB_SETCURSEL, choice->offered, 0);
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

std::optional<int> RunListChoice(HWND owner, Choice& choice) {
  if (choice.items.empty()) return std::nullopt;
  if (RunModalDialog(owner, &ListProc, reinterpret_cast<LPARAM>(&choice)) != IDOK || choice.chosen < 0)
    return std::nullopt;
  return choice.chosen;
}

}  // namespace

std::optional<int> ChooseFaceFromList(HWND owner, const std::vector<std::string>& faceItems, int offered) {
  Choice choice{L"选择字体", L"这个文件里有 " + std::to_wstring(faceItems.size()) + L" 个字体，请选一个：", {}};
  for (const std::string& item : faceItems) choice.items.push_back(WideFromUtf8(item));
  choice.offered = offered;
  return RunListChoice(owner, choice);
}

std::optional<int> ChooseFolderFromList(HWND owner, const std::vector<std::string>& folders) {
  Choice choice{L"选择游戏文件夹", L"找到 " + std::to_wstring(folders.size()) + L" 个游戏文件夹，用哪一个？", {}};
  for (const std::string& folder : folders) choice.items.push_back(WideFromUtf8(folder));
  return RunListChoice(owner, choice);
}
