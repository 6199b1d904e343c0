/*
 * Shows a modal dialog with one list of names and hands back the index of the name taken, or
 * nothing. Both public functions convert their UTF-8 items to UTF-16 in a Choice on their own
 * stack and pass its address through RunListChoice to the dialog procedure. The procedure builds
 * the controls from it and writes the selected index back before the dialog ends, so the Choice
 * must outlive the modal run.
 */
#include "app/windows/FaceListWindow.h"

#include <commctrl.h>

#include "app/WindowWords.h"
#include "app/windows/ButtonFont.h"
#include "app/windows/CodeMadeDialog.h"
#include "platform/TextCodes.h"

namespace {

// The control rectangles below are edges within this size: the right edge 424 leaves a margin of
// 16 out of 440.
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 330;

using W = WindowWord;

std::wstring Wide(WindowWord word, std::initializer_list<MessageArgument> arguments = {}) {
  return WideFromUtf8(WindowText(word, arguments));
}

struct Choice {
  std::wstring title;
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
      // Stored before any control is made, so that later messages find the same Choice.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      // The font is picked by the characters it must show, so every text of the dialog goes in,
      // the items too.
      std::wstring characters = choice->title + choice->question + Wide(W::kOk) + Wide(W::kCancel);
      for (const std::wstring& item : choice->items) characters += item;
      choice->font = CreateFontWithCharacters(characters.c_str());
      PlaceDialog(dialog, choice->title.c_str(), kClientWidth, kClientHeight);
      AddDialogControl(dialog, choice->font, WC_STATICW, choice->question, SS_LEFT | SS_NOPREFIX,
                       {16, 12, 424, 34}, -1);
      HWND list = AddDialogControl(dialog, choice->font, WC_LISTBOXW, L"",
                                   WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                   {16, 40, 424, 278}, face_list_window::kList);
      // Added in the vector's order and without LBS_SORT, so a row's number is also the item's
      // index.
      for (const std::wstring& item : choice->items) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      // An index outside the list leaves nothing selected, and OK then waits for a selection.
      SendMessageW(list, LB_SETCURSEL, choice->offered, 0);
      AddDialogControl(dialog, choice->font, WC_BUTTONW, Wide(W::kOk), WS_TABSTOP | BS_DEFPUSHBUTTON,
                       {224, 288, 320, 316}, IDOK);
      AddDialogControl(dialog, choice->font, WC_BUTTONW, Wide(W::kCancel), WS_TABSTOP | BS_PUSHBUTTON,
                       {328, 288, 424, 316}, IDCANCEL);
      SetFocus(list);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      // Messages can arrive before WM_INITDIALOG has stored the Choice.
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
      // Frees the font made in WM_INITDIALOG, whichever way the dialog ended.
      if (choice != nullptr && choice->font != nullptr) DeleteObject(choice->font);
      return FALSE;
    default:
      return FALSE;
  }
}

// An empty list opens no dialog and counts as cancelled.
std::optional<int> RunListChoice(HWND owner, Choice& choice) {
  if (choice.items.empty()) return std::nullopt;
  if (RunModalDialog(owner, &ListProc, reinterpret_cast<LPARAM>(&choice)) != IDOK || choice.chosen < 0)
    return std::nullopt;
  return choice.chosen;
}

}  // namespace

std::optional<int> ChooseFaceFromList(HWND owner, const std::vector<std::string>& faceItems, int offered) {
  Choice choice{Wide(W::kChooseFont), Wide(W::kCollectionQuestion, {{"count", std::to_string(faceItems.size())}}),
                {}};
  for (const std::string& item : faceItems) choice.items.push_back(WideFromUtf8(item));
  choice.offered = offered;
  return RunListChoice(owner, choice);
}

// Leaves `offered` at 0, so the first folder starts selected.
std::optional<int> ChooseFolderFromList(HWND owner, const std::vector<std::string>& folders) {
  Choice choice{Wide(W::kChooseGameFolderShort),
                Wide(W::kFoundFoldersQuestion, {{"count", std::to_string(folders.size())}}), {}};
  for (const std::string& folder : folders) choice.items.push_back(WideFromUtf8(folder));
  return RunListChoice(owner, choice);
}
