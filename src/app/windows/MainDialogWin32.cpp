#include "app/windows/MainDialogWin32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
// The routing's own ChooseFont, not the common dialog's name for ChooseFontA/W.
#undef ChooseFont

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "app/BuildSettings.h"
#include "app/MainDialogRouting.h"
#include "app/MainDialogTemplate.h"
#include "app/WindowSettings.h"
#include "app/WindowState.h"
#include "app/WindowWords.h"
#include "app/windows/AdjustmentWindow.h"
#include "app/windows/FaceGalleryWindow.h"
#include "app/windows/FaceListWindow.h"
#include "app/windows/DialogLayout.h"
#include "app/windows/PreviewCanvas.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/PreviewLine.h"
#include "fontbuild/GameSearch.h"
#include "platform/GameSearchPlaces.h"
#include "platform/TextCodes.h"

namespace {

// Posted by the save's thread: a new percent (wParam), and the end of the build.
constexpr UINT kSaveProgressMessage = WM_APP + 1;
constexpr UINT kSaveDoneMessage = WM_APP + 2;
// Posted by the game folder search's thread when it ends.
constexpr UINT kGameSearchDoneMessage = WM_APP + 3;

WindowState g_state;

using W = WindowWord;

std::wstring WideWords(WindowWord word) {
  return WideFromUtf8(Words(word));
}

// The tooltip that shows the panel's two lines whole: a long path does not fit them.
HWND g_lineTips = nullptr;

TOOLINFOW LineTool(HWND dialog, int controlId, wchar_t* text) {
  TOOLINFOW tool;
  std::memset(&tool, 0, sizeof tool);
  tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the common controls
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, controlId));
  tool.lpszText = text;
  return tool;
}

void CreateLineTips(HWND dialog, HINSTANCE instance) {
  g_lineTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                               instance, nullptr);
  if (g_lineTips == nullptr) return;
  SendMessageW(g_lineTips, TTM_SETMAXTIPWIDTH, 0, 720);  // wraps: a tip as wide as the screen reads badly
  SendMessageW(g_lineTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
  wchar_t none[] = L"";
  for (const int id : {main_dialog::kChoiceLine, main_dialog::kFolderLine}) {
    TOOLINFOW tool = LineTool(dialog, id, none);
    SendMessageW(g_lineTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// A path from a UTF-16 dialog as the core holds it (UTF-8, whatever the system's code page); nothing for
// an empty one.
std::optional<std::string> DialogPath(const wchar_t* wide) {
  std::string path = Utf8FromWide(wide);
  if (path.empty()) return std::nullopt;
  return path;
}

// The folder dialog of Windows Vista on (IFileOpenDialog), opened at startFolder; the older tree where
// it cannot be had.
std::optional<std::string> ChooseFolderWithDialog(HWND owner, const std::string& startFolder) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  IFileOpenDialog* chooser = nullptr;
  std::optional<std::string> chosen;
  bool shown = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&chooser)))) {
    FILEOPENDIALOGOPTIONS options = 0;
    chooser->GetOptions(&options);
    chooser->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
    chooser->SetTitle(WideWords(W::kChooseGameFolder).c_str());
    IShellItem* start = nullptr;
    if (!startFolder.empty() &&
        SUCCEEDED(SHCreateItemFromParsingName(WideFromUtf8(startFolder).c_str(), nullptr, IID_PPV_ARGS(&start)))) {
      chooser->SetFolder(start);
      start->Release();
    }
    const HRESULT answer = chooser->Show(owner);
    shown = answer == S_OK || answer == HRESULT_FROM_WIN32(ERROR_CANCELLED);
    IShellItem* result = nullptr;
    if (answer == S_OK && SUCCEEDED(chooser->GetResult(&result))) {
      wchar_t* path = nullptr;
      if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        chosen = DialogPath(path);
        CoTaskMemFree(path);
      }
      result->Release();
    }
    chooser->Release();
  }
  if (!shown) {
    BROWSEINFOW request;
    std::memset(&request, 0, sizeof request);
    request.hwndOwner = owner;
    const std::wstring title = WideWords(W::kChooseGameFolder);
    request.lpszTitle = title.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    if (PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&request)) {
      wchar_t folder[MAX_PATH] = {};
      if (SHGetPathFromIDListW(picked, folder)) chosen = DialogPath(folder);
      CoTaskMemFree(picked);
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

// Carries out what the routing decides, with the real window operations. Texts and face names are
// UTF-8 in the routing; they reach the window as UTF-16, so that they read right whatever the system's
// ANSI code page and a path outside any code page shows whole.
class Win32DialogActions : public MainDialogActions {
 public:
  void Attach(HWND dialog) { dialog_ = dialog; }
  void SetColourContext(HDC context) { colourContext_ = context; }

  void MoveWindowTo(int x, int y) override { MoveIntoWorkArea(dialog_, x, y); }
  // The statics keep their texts and font, but draw neither: a preview line shows the glyph cells
  // of its text, drawn as the build draws them (PreviewCanvas).
  void SetControlText(int controlId, const char* text) override {
    SetDlgItemTextW(dialog_, controlId, WideFromUtf8(text).c_str());
    if (controlId == main_dialog::kChoiceLine || controlId == main_dialog::kFolderLine) {
      if (g_lineTips != nullptr) {
        std::wstring whole = WideFromUtf8(text);
        TOOLINFOW tool = LineTool(dialog_, controlId, whole.data());
        SendMessageW(g_lineTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
      }
      // A transparent static draws over its old text: the picture beneath comes back first.
      RECT area;
      HWND line = GetDlgItem(dialog_, controlId);
      GetWindowRect(line, &area);
      MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&area), 2);
      RedrawWindow(dialog_, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    if (!main_dialog::IsPreviewLine(controlId)) return;
    lineTexts_[controlId] = text;
    if (const auto font = lineFonts_.find(controlId); font != lineFonts_.end()) DrawLine(controlId, font->second);
  }
  void SetControlFont(int controlId, const PreviewFont& font) override {
    if (previewFont_ == nullptr || !(font == previewFontShape_)) ReplacePreviewFont(font);
    SendMessageW(GetDlgItem(dialog_, controlId), WM_SETFONT, reinterpret_cast<WPARAM>(previewFont_), TRUE);
    if (main_dialog::IsPreviewLine(controlId)) {
      lineFonts_[controlId] = font;
      DrawLine(controlId, font);
    }
    // The three lines take the new font one after another; the old one goes once none draws with it.
    if (retiredFont_ != nullptr &&
        controlId == main_dialog::kPreviewLines[std::size(main_dialog::kPreviewLines) - 1]) {
      DeleteObject(retiredFont_);
      retiredFont_ = nullptr;
    }
  }
  void SetStaticColours(int /*controlId*/, uint32_t textColour) override {
    SetTextColor(colourContext_, textColour);
    SetBkMode(colourContext_, TRANSPARENT);
  }
  void PaintBackground() override {
    PAINTSTRUCT paint;
    HDC target = BeginPaint(dialog_, &paint);
    HDC canvas = Canvas();
    if (canvas == nullptr) {
      // The picture is part of the program itself: without it the program is damaged.
      EndPaint(dialog_, &paint);
      MessageBoxW(nullptr, WideWords(W::kPictureMissing).c_str(), WideWords(W::kErrorCaption).c_str(),
                  MB_OK | MB_ICONERROR);
      ExitProcess(1);
    }
    const RECT& area = paint.rcPaint;
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, canvas, area.left,
           area.top, SRCCOPY);
    EndPaint(dialog_, &paint);
  }
  // An owner-drawn preview static: its part of the composed client area.
  bool DrawStatic(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_STATIC) return false;
    HDC canvas = Canvas();
    if (canvas == nullptr) return false;
    POINT origin = {0, 0};
    MapWindowPoints(item.hwndItem, dialog_, &origin, 1);
    const RECT& area = item.rcItem;
    BitBlt(item.hDC, area.left, area.top, area.right - area.left, area.bottom - area.top, canvas,
           origin.x + area.left, origin.y + area.top, SRCCOPY);
    return true;
  }
  void InvalidateAll() override { InvalidateRect(dialog_, nullptr, TRUE); }
  void UpdateNow() override { UpdateWindow(dialog_); }
  std::optional<FontChoice> ChooseFont() override {
    CHOOSEFONTW request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog_;
    request.lpLogFont = &chosenLogFont_;
    // Vertical ("@") faces would build every glyph turned on its side: the chooser does not offer them.
    request.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_NOVERTFONTS;
    request.rgbColors = 0;
    if (::ChooseFontW(&request) != TRUE) return std::nullopt;
    FontChoice choice;
    choice.faceName = Utf8FromWide(chosenLogFont_.lfFaceName);
    choice.pixelHeight = chosenLogFont_.lfHeight < 0 ? -chosenLogFont_.lfHeight : chosenLogFont_.lfHeight;
    choice.weight = chosenLogFont_.lfWeight;
    choice.italic = chosenLogFont_.lfItalic != 0;
    choice.underline = chosenLogFont_.lfUnderline != 0;
    choice.strikeOut = chosenLogFont_.lfStrikeOut != 0;
    choice.colour = request.rgbColors;
    chosenFace_ = choice.faceName;
    return choice;
  }
  void Quit(int exitCode) override {
    StopAndWait();
    PostQuitMessage(exitCode);
  }

  // ---- The panel ----
  std::optional<std::string> ChooseFontFile() override {
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog_;
    // Pairs of a name and its patterns, each ended by a null, the list by another.
    std::wstring filter = WideWords(W::kFontFiles) + L" (*.ttf; *.otf; *.ttc; *.otc)";
    filter += L'\0';
    filter += L"*.ttf;*.otf;*.ttc;*.otc";
    filter += L'\0';
    filter += WideWords(W::kAllFiles);
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    const std::wstring title = WideWords(W::kChooseFontFile);
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = file;
    request.nMaxFile = MAX_PATH;
    request.lpstrTitle = title.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&request)) return std::nullopt;
    return DialogPath(file);
  }
  std::optional<GalleryChoice> ChooseFromGallery(const GalleryOpening& opening) override {
    return ChooseFromGalleryWithWindow(dialog_, opening);
  }
  std::optional<int> ChooseCollectionFace(const std::vector<std::string>& faceItems, int offered) override {
    return ChooseFaceFromList(dialog_, faceItems, offered);
  }
  // The system's folder dialog with its address box, so a long library path can be pasted.
  std::optional<std::string> ChooseGameFolder(const std::string& startFolder) override {
    return ChooseFolderWithDialog(dialog_, startFolder);
  }
  std::optional<int> ChooseFoundGameFolder(const std::vector<std::string>& folders) override {
    return ChooseFolderFromList(dialog_, folders);
  }
  void StartGameSearch() override {
    if (searcher_.joinable()) searcher_.join();  // an ended one, whose result was handed over
    stopSearch_ = false;
    const HWND dialog = dialog_;
    searcher_ = std::thread([this, dialog] {
      searchResult_ = SearchForGame(GameSearchPlacesOfThisSystem(), &stopSearch_);
      PostMessageW(dialog, kGameSearchDoneMessage, 0, 0);
    });
  }
  // The search's thread has ended: what it found, for the routing.
  GameSearchResult FinishGameSearch() {
    if (searcher_.joinable()) searcher_.join();
    return std::move(searchResult_);
  }
  std::optional<Adjustments> Adjust(const Adjustments& current, const std::string& beforeFile,
                                    const BuildChoice& choice) override {
    return AdjustWithWindow(dialog_, current, beforeFile, choice);
  }
  void StartSave(const FontBuildRequest& request) override {
    stop_ = false;
    shownPercent_ = -1;
    SendDlgItemMessageW(dialog_, main_dialog::kSaveProgress, PBM_SETPOS, 0, 0);
    ShowWindow(GetDlgItem(dialog_, main_dialog::kSaveProgress), SW_SHOW);
    FontBuildRequest job = request;
    job.output.text = [](const char*) {};
    const HWND dialog = dialog_;
    job.output.progress = [this, dialog](const PassProgress& progress) {
      const uint64_t done = uint64_t(progress.kind - 1) * progress.slotCount + progress.slot;
      const int percent =
          progress.slotCount == 0 ? 0 : static_cast<int>(done * 100 / (3ull * progress.slotCount));
      if (shownPercent_.exchange(percent) != percent) PostMessageW(dialog, kSaveProgressMessage, percent, 0);
    };
    job.output.stopRequested = [this] { return stop_.load(); };
    worker_ = std::thread([this, dialog, job = std::move(job)] {
      report_ = BuildFont(job);
      PostMessageW(dialog, kSaveDoneMessage, 0, 0);
    });
  }
  void StopSave() override { stop_ = true; }
  void SetControlEnabled(int controlId, bool enabled) override {
    EnableWindow(GetDlgItem(dialog_, controlId), enabled ? TRUE : FALSE);
  }
  bool OpenFolder(const std::string& path) override {
    // ShellExecute answers a value above 32 when it started something for the folder.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(dialog_, L"open", WideFromUtf8(path).c_str(), nullptr,
                                                   nullptr, SW_SHOWNORMAL)) > 32;
  }

  // The save's thread has ended: its report, for the routing.
  FontBuildReport FinishSave() {
    if (worker_.joinable()) worker_.join();
    ShowWindow(GetDlgItem(dialog_, main_dialog::kSaveProgress), SW_HIDE);
    return report_;
  }
  void StopAndWait() {
    stop_ = true;
    stopSearch_ = true;
    if (worker_.joinable()) worker_.join();
    if (searcher_.joinable()) searcher_.join();
  }

 private:
  // The preview font starts from the chooser's record when it shows the chosen face, so that
  // what the routing does not decide (character set, pitch and family, width) stays as chosen.
  void ReplacePreviewFont(const PreviewFont& font) {
    LOGFONTW record;
    std::memset(&record, 0, sizeof record);
    const std::wstring face = WideFromUtf8(font.faceName);
    if (!chosenFace_.empty() && Utf8FromWide(face) == chosenFace_) {
      record.lfWidth = chosenLogFont_.lfWidth;
      record.lfEscapement = chosenLogFont_.lfEscapement;
      record.lfOrientation = chosenLogFont_.lfOrientation;
      record.lfCharSet = chosenLogFont_.lfCharSet;
      record.lfOutPrecision = chosenLogFont_.lfOutPrecision;
      record.lfClipPrecision = chosenLogFont_.lfClipPrecision;
      record.lfPitchAndFamily = chosenLogFont_.lfPitchAndFamily;
    } else {
      record.lfCharSet = ANSI_CHARSET;
      record.lfOutPrecision = OUT_DEFAULT_PRECIS;
      record.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    }
    record.lfHeight = font.pixelHeight;
    record.lfWeight = font.weight;
    record.lfItalic = font.italic ? 1 : 0;
    record.lfUnderline = font.underline ? 1 : 0;
    record.lfStrikeOut = font.strikeOut ? 1 : 0;
    record.lfQuality = font.antialiased ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    wcsncpy(record.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    if (retiredFont_ != nullptr) DeleteObject(retiredFont_);
    retiredFont_ = previewFont_;
    previewFont_ = CreateFontIndirectW(&record);
    previewFontShape_ = font;
  }

  HDC Canvas() {
    return canvas_.Compose(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog_, GWLP_HINSTANCE)));
  }
  void DrawLine(int controlId, const PreviewFont& font) {
    const auto text = lineTexts_.find(controlId);
    if (text == lineTexts_.end()) return;
    // Drawn through the game's code table: the text and face as the build takes them.
    canvas_.SetLine(controlId, RenderPreviewLine(Utf8ToGbk(text->second), Utf8ToGbk(font.faceName),
                                                 FaceStyle{0, IsBoldWeight(font.weight), font.italic, {}}));
    RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }

  HWND dialog_ = nullptr;
  HDC colourContext_ = nullptr;
  PreviewCanvas canvas_;
  std::map<int, std::string> lineTexts_;  // UTF-8
  std::map<int, PreviewFont> lineFonts_;
  LOGFONTW chosenLogFont_{};
  std::string chosenFace_;  // UTF-8
  HFONT previewFont_ = nullptr;
  HFONT retiredFont_ = nullptr;
  PreviewFont previewFontShape_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<int> shownPercent_{-1};
  FontBuildReport report_;
  std::thread searcher_;
  std::atomic<bool> stopSearch_{false};
  GameSearchResult searchResult_;
};

Win32DialogActions g_actions;

// The routing names a static by its identifier; the first preview line's is -1, which the dialog
// manager does not hand back reliably, so the preview lines are recognised by their windows.
int StaticControlId(HWND dialog, HWND control) {
  for (const int id : main_dialog::kPreviewLines) {
    if (GetDlgItem(dialog, id) == control) return id;
  }
  return GetDlgCtrlID(control);
}

// The panel's controls at their pixel places, in the buttons' font.
void CreatePanel(HWND dialog) {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  const auto font =
      static_cast<WPARAM>(SendDlgItemMessageW(dialog, main_dialog::kSaveFontButton, WM_GETFONT, 0, 0));
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
  for (const main_dialog::PanelControl& control : main_dialog::kPanelControls) {
    const wchar_t* windowClass = control.kind == main_dialog::PanelKind::PushButton ? L"BUTTON"
                                 : control.kind == main_dialog::PanelKind::Label    ? L"STATIC"
                                                                                    : PROGRESS_CLASSW;
    // An idle progress bar says nothing: it shows only while a save runs.
    DWORD style = WS_CHILD | (control.kind == main_dialog::PanelKind::ProgressBar ? 0 : WS_VISIBLE);
    if (control.kind == main_dialog::PanelKind::PushButton) style |= BS_PUSHBUTTON;
    // SS_NOTIFY: the lines take the pointer, for their tooltips. The choice line is one line: a path too
    // long for it loses the middle of its folders, never the file's name or what follows it.
    if (control.kind == main_dialog::PanelKind::Label) style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
    if (control.id == main_dialog::kChoiceLine) style |= SS_PATHELLIPSIS;
    HWND window =
        CreateWindowExW(0, windowClass, WideFromUtf8(control.text).c_str(), style, control.rect.x,
                        control.rect.y, control.rect.width, control.rect.height, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance, nullptr);
    if (window != nullptr && font != 0) SendMessageW(window, WM_SETFONT, font, FALSE);
  }
  CreateLineTips(dialog, instance);
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  g_actions.Attach(dialog);
  switch (message) {
    case WM_INITDIALOG:
      LayOutAtTemplatePixels(dialog);
      DragAcceptFiles(dialog, TRUE);  // the player's font file or game font file, dropped from Explorer
      CreatePanel(dialog);
      g_state = WindowState{};  // saves go to the window's build directory (SetBuildDirectory)
      g_state.settingsPath = SettingsFilePath(ProcessSettingsEnvironment());
      return RouteDialogMessage(DialogMessage::InitDialog, wParam, lParam, BuildSettings, g_state, g_actions);
    case kSaveProgressMessage:
      SendDlgItemMessageW(dialog, main_dialog::kSaveProgress, PBM_SETPOS, wParam, 0);
      return TRUE;
    case kSaveDoneMessage:
      RouteSaveFinished(g_actions.FinishSave(), g_state, g_actions);
      return TRUE;
    case kGameSearchDoneMessage:
      RouteGameSearchFinished(g_actions.FinishGameSearch(), BuildSettings, g_state, g_actions);
      return TRUE;
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wParam);
      std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
      const UINT length = DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size()));
      DragFinish(drop);
      if (length > 0 && length < path.size())
        RouteDroppedFile(Utf8FromWide(std::wstring_view(path.data(), length)), BuildSettings, g_state, g_actions);
      return 0;
    }
    case WM_PAINT:
      return RouteDialogMessage(DialogMessage::Paint, wParam, lParam, BuildSettings, g_state, g_actions);
    case WM_ERASEBKGND:
      return RouteDialogMessage(DialogMessage::EraseBackground, wParam, lParam, BuildSettings, g_state,
                                g_actions);
    case WM_CTLCOLORSTATIC: {
      g_actions.SetColourContext(reinterpret_cast<HDC>(wParam));
      const int controlId = StaticControlId(dialog, reinterpret_cast<HWND>(lParam));
      if (RouteDialogMessage(DialogMessage::ColourStatic, wParam, controlId, BuildSettings, g_state,
                             g_actions) == 0)
        return 0;
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    case WM_DRAWITEM:
      return g_actions.DrawStatic(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_COMMAND:
      return RouteDialogMessage(DialogMessage::Command, wParam, lParam, BuildSettings, g_state, g_actions);
    case WM_ACTIVATE:
      // Answered, and then left to the dialog's own handling, which sets the focus.
      RouteDialogMessage(DialogMessage::Activate, wParam, lParam, BuildSettings, g_state, g_actions);
      return FALSE;
    case WM_DESTROY:
      return RouteDialogMessage(DialogMessage::Destroy, wParam, lParam, BuildSettings, g_state, g_actions);
    default:
      return 0;
  }
}
