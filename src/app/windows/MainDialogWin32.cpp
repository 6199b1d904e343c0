#include "app/windows/MainDialogWin32.h"

#include <commdlg.h>
#include <shellapi.h>
// The routing's own ChooseFont, not the common dialog's name for ChooseFontA/W.
#undef ChooseFont

#include <cstring>
#include <map>
#include <string>

#include "app/MainDialogRouting.h"
#include "app/MainDialogTemplate.h"
#include "app/windows/DialogLayout.h"
#include "app/windows/PreviewCanvas.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/PreviewLine.h"
#include "platform/windows/WideText.h"

namespace {

// Carries out what the routing decides, with the real window operations. Texts and face names are
// GBK in the core; they reach the window as UTF-16, so that they read right whatever the system's
// ANSI code page.
class Win32DialogActions : public MainDialogActions {
 public:
  void Attach(HWND dialog) { dialog_ = dialog; }
  void SetColourContext(HDC context) { colourContext_ = context; }

  void MoveWindowTo(int x, int y) override { MoveIntoWorkArea(dialog_, x, y); }
  // The statics keep their texts and font, but draw neither: a preview line shows the glyph cells
  // of its text, drawn as the build draws them (PreviewCanvas).
  void SetControlText(int controlId, const char* text) override {
    SetDlgItemTextW(dialog_, controlId, WideFromGbk(text).c_str());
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
      MessageBoxW(nullptr, L"程序文件已损坏：无法载入背景图片。", L"错误", MB_OK | MB_ICONERROR);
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
    CHOOSEFONTA request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog_;
    request.lpLogFont = &chosenLogFont_;
    // Vertical ("@") faces would build every glyph turned on its side: the chooser does not offer them.
    request.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_NOVERTFONTS;
    request.rgbColors = 0;
    if (::ChooseFontA(&request) != TRUE) return std::nullopt;
    FontChoice choice;
    choice.faceName = Utf8FromWide(WideFromAnsi(chosenLogFont_.lfFaceName));
    choice.pixelHeight = chosenLogFont_.lfHeight < 0 ? -chosenLogFont_.lfHeight : chosenLogFont_.lfHeight;
    choice.weight = chosenLogFont_.lfWeight;
    choice.italic = chosenLogFont_.lfItalic != 0;
    choice.underline = chosenLogFont_.lfUnderline != 0;
    choice.strikeOut = chosenLogFont_.lfStrikeOut != 0;
    choice.colour = request.rgbColors;
    chosenFace_ = choice.faceName;
    return choice;
  }
  // The build runs on this thread: a busy cursor until it ends (a result box shows its own arrow).
  void SaveFont() override {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    BuildPersonalFont();
    SetCursor(previous);
  }
  void Quit(int exitCode) override { PostQuitMessage(exitCode); }

 private:
  // The preview font starts from the chooser's record when it shows the chosen face, so that
  // what the routing does not decide (character set, pitch and family, width) stays as chosen.
  void ReplacePreviewFont(const PreviewFont& font) {
    LOGFONTW record;
    std::memset(&record, 0, sizeof record);
    const std::wstring face = WideFromGbk(font.faceName);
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
    canvas_.SetLine(controlId, RenderPreviewLine(text->second, font.faceName,
                                                 FaceStyle{0, IsBoldWeight(font.weight), font.italic, {}}));
    RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }

  HWND dialog_ = nullptr;
  HDC colourContext_ = nullptr;
  PreviewCanvas canvas_;
  std::map<int, std::string> lineTexts_;  // GBK
  std::map<int, PreviewFont> lineFonts_;
  LOGFONTA chosenLogFont_{};
  std::string chosenFace_;  // UTF-8
  HFONT previewFont_ = nullptr;
  HFONT retiredFont_ = nullptr;
  PreviewFont previewFontShape_;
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

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  g_actions.Attach(dialog);
  switch (message) {
    case WM_INITDIALOG:
      LayOutAtTemplatePixels(dialog);
      DragAcceptFiles(dialog, TRUE);  // the player's font file or game font file, dropped from Explorer
      return RouteDialogMessage(DialogMessage::InitDialog, wParam, lParam, BuildSettings, g_actions);
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wParam);
      char path[MAX_PATH] = {};
      const UINT length = DragQueryFileA(drop, 0, path, MAX_PATH);
      DragFinish(drop);
      if (length > 0 && length < MAX_PATH) RouteDroppedFile(std::string(path, length), BuildSettings, g_actions);
      return 0;
    }
    case WM_PAINT:
      return RouteDialogMessage(DialogMessage::Paint, wParam, lParam, BuildSettings, g_actions);
    case WM_ERASEBKGND:
      return RouteDialogMessage(DialogMessage::EraseBackground, wParam, lParam, BuildSettings, g_actions);
    case WM_CTLCOLORSTATIC: {
      g_actions.SetColourContext(reinterpret_cast<HDC>(wParam));
      const int controlId = StaticControlId(dialog, reinterpret_cast<HWND>(lParam));
      if (RouteDialogMessage(DialogMessage::ColourStatic, wParam, controlId, BuildSettings, g_actions) == 0)
        return 0;
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    case WM_DRAWITEM:
      return g_actions.DrawStatic(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_COMMAND:
      return RouteDialogMessage(DialogMessage::Command, wParam, lParam, BuildSettings, g_actions);
    case WM_DESTROY:
      return RouteDialogMessage(DialogMessage::Destroy, wParam, lParam, BuildSettings, g_actions);
    default:
      return 0;
  }
}
