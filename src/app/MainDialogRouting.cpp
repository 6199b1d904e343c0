#include "app/MainDialogRouting.h"

#include <cstring>
#include <utility>

#include "app/MainDialogTemplate.h"
#include "fontbuild/FontBuild.h"
#include "platform/Win32.h"
#include "util/Gbk.h"

namespace {

using namespace main_dialog;

// 提示 / 无法使用所选字体的名称，请选择其他字体。
constexpr char kNoticeCaption[] = "\xCC\xE1\xCA\xBE";
constexpr char kFaceNameUnusable[] =
    "\xCE\xDE\xB7\xA8\xCA\xB9\xD3\xC3\xCB\xF9\xD1\xA1\xD7\xD6\xCC\xE5\xB5\xC4\xC3\xFB"
    "\xB3\xC6\xA3\xAC\xC7\xEB\xD1\xA1\xD4\xF1\xC6\xE4\xCB\xFB\xD7\xD6\xCC\xE5\xA1\xA3";

// A face the build would refuse, or one that lacks characters: what the player is told, in GBK.
std::string RefusalText(const FaceCheck& check) {
  const std::string face = GbkToUtf8(check.face);
  if (check.verdict == FaceVerdict::kNotInstalled) return Utf8ToGbk("找不到字体“" + face + "”，请选择其他字体。");
  return Utf8ToGbk("字体“" + face + "”没有游戏所用的汉字，无法用它制作字体。请选择一个中文字体。");
}

std::string LackingText(const FaceCheck& check) {
  const std::string supplier = check.fallbackFamily.empty() ? "其他已安装的字体" : "“" + check.fallbackFamily + "”";
  return Utf8ToGbk("字体“" + check.family + "”缺少游戏所用的 " + std::to_string(check.lacking.size()) +
                   " 个字，这些字将用" + supplier + "补上。");
}

void GivePreviewFont(const PreviewFont& font, MainDialogActions& actions) {
  for (const int line : kPreviewLines) actions.SetControlFont(line, font);
}

void StartDialog(MainDialogActions& actions) {
  actions.MoveWindowTo(kScreenX, kScreenY);
  for (const PreviewText& preview : kPreviewTexts) actions.SetControlText(preview.id, preview.text);
  GivePreviewFont(FirstPreviewFont(), actions);
  actions.UpdateNow();
}

void ChooseFace(BuildSettingsData& settings, MainDialogActions& actions) {
  const std::optional<FontChoice> choice = actions.ChooseFont();
  if (!choice) return;
  // A name the build cannot look up again would silently give another face: refuse it, keep the old one.
  const std::optional<std::string> faceName = FaceNameForBuild(choice->faceName);
  if (!faceName) {
    MessageBoxA(nullptr, kFaceNameUnusable, kNoticeCaption, MB_OK | MB_ICONWARNING);
    return;
  }
  const FaceCheck check = actions.CheckChosenFace(*faceName);
  if (check.verdict != FaceVerdict::kUsable) {
    MessageBoxA(nullptr, RefusalText(check).c_str(), kNoticeCaption, MB_OK | MB_ICONWARNING);
    return;
  }
  if (!check.lacking.empty()) MessageBoxA(nullptr, LackingText(check).c_str(), kNoticeCaption, MB_OK | MB_ICONINFORMATION);
  std::memset(settings.FaceName, 0, sizeof settings.FaceName);
  std::memcpy(settings.FaceName, check.face.data(), check.face.size());
  settings.Weight = choice->weight;
  settings.Italic = choice->italic ? 1 : 0;
  GivePreviewFont(PreviewFontFor(*choice, check.face), actions);
  actions.InvalidateAll();
  actions.UpdateNow();
}

intptr_t RunCommand(uint16_t command, BuildSettingsData& settings, MainDialogActions& actions) {
  switch (command) {
    case kCommandOk:
    case kCommandCancel:
      actions.Quit(0);
      return 1;
    case kChooseFontButton:
      ChooseFace(settings, actions);
      return 0;
    case kSaveFontButton:
      actions.SaveFont();
      return 0;
    default:
      return 0;  // no control of the window sends it
  }
}

}  // namespace

intptr_t RouteDialogMessage(DialogMessage message, uintptr_t wParam, intptr_t lParam,
                            BuildSettingsData& settings, MainDialogActions& actions) {
  switch (message) {
    case DialogMessage::InitDialog:
      StartDialog(actions);
      return 1;
    case DialogMessage::Paint:
      actions.PaintBackground();
      return 0;
    case DialogMessage::EraseBackground:
      return 1;  // the paint covers the whole client area
    case DialogMessage::ColourStatic: {
      const int controlId = static_cast<int>(lParam);
      if (!IsPreviewLine(controlId)) return 0;
      actions.SetStaticColours(controlId, kPreviewTextColour);
      return 1;
    }
    case DialogMessage::Command:
      return RunCommand(static_cast<uint16_t>(wParam & 0xFFFF), settings, actions);
    case DialogMessage::Destroy:
      actions.Quit(0);
      return 0;
  }
  return 0;
}

PreviewFont FirstPreviewFont() {
  PreviewFont font;
  font.faceName = kFirstPreviewFace;
  font.pixelHeight = kPreviewPixelHeight;
  font.weight = kPreviewWeight;
  font.antialiased = true;
  return font;
}

PreviewFont PreviewFontFor(const FontChoice& choice, std::string faceNameGbk) {
  // What a glyph table can hold: the face, bold and italic. Size, underline, strike-out and colour
  // cannot live in it, so the preview does not show them either.
  PreviewFont font = FirstPreviewFont();
  font.faceName = std::move(faceNameGbk);
  font.weight = IsBoldWeight(choice.weight) ? choice.weight : kPreviewWeight;
  font.italic = choice.italic;
  return font;
}
