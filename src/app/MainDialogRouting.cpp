#include "app/MainDialogRouting.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "app/MainDialogTemplate.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/Gbk.h"
#include "util/VisibleText.h"

namespace {

using namespace main_dialog;

// 提示 / 无法使用所选字体的名称，请选择其他字体。
constexpr char kNoticeCaption[] = "\xCC\xE1\xCA\xBE";
constexpr char kFaceNameUnusable[] =
    "\xCE\xDE\xB7\xA8\xCA\xB9\xD3\xC3\xCB\xF9\xD1\xA1\xD7\xD6\xCC\xE5\xB5\xC4\xC3\xFB"
    "\xB3\xC6\xA3\xAC\xC7\xEB\xD1\xA1\xD4\xF1\xC6\xE4\xCB\xFB\xD7\xD6\xCC\xE5\xA1\xA3";

// A face the build would refuse, or one that lacks characters: what the player is told, in GBK.
std::string RefusalText(const FaceCheck& check) {
  const std::string face = VisibleText(GbkToUtf8(check.face));
  if (check.verdict == FaceVerdict::kNotInstalled) return Utf8ToGbk("找不到字体“" + face + "”，请选择其他字体。");
  return Utf8ToGbk("字体“" + face + "”没有游戏所用的汉字，无法用它制作字体。请选择一个中文字体。");
}

std::string LackingText(const FaceCheck& check) {
  const std::string supplier =
      check.fallbackFamily.empty() ? "其他已安装的字体" : "“" + VisibleText(check.fallbackFamily) + "”";
  return Utf8ToGbk("字体“" + VisibleText(check.family) + "”缺少游戏所用的 " + std::to_string(check.lacking.size()) +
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

void CopyInto(char* out, size_t capacity, const std::string& text) {
  std::memset(out, 0, capacity);
  std::memcpy(out, text.data(), std::min(text.size(), capacity - 1));
}

// The file of an earlier drop, no longer needed by the build or the preview.
void ForgetFontFile(BuildSettingsData& settings) {
  if (settings.FontFile[0] != '\0') RemoveFontResourceExA(settings.FontFile, FR_PRIVATE, nullptr);
  std::memset(settings.FontFile, 0, sizeof settings.FontFile);
  settings.FontFileIndex = 0;
}

void ShowNotice(const std::string& textUtf8) {
  MessageBoxA(nullptr, Utf8ToGbk(textUtf8).c_str(), kNoticeCaption, MB_OK | MB_ICONINFORMATION);
}

// A file that looks like the game's (its name or its size) is judged as one; anything else as a font.
bool LooksLikeGameFontFile(const std::string& path) {
  const std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".vlm" || extension == ".orig") return true;
  uint64_t size = 0;
  return KindOfTarget(path.c_str(), &size) == PathKind::kRegular && size == fontfile::kFileSize;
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
  ForgetFontFile(settings);  // an installed face now, not a dropped file's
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

DroppedFile RouteDroppedFile(const std::string& path, BuildSettingsData& settings, MainDialogActions& actions) {
  const std::string shown = VisibleText(PathForDisplay(path.c_str()));
  if (path.size() >= sizeof settings.FontFile) {
    ShowNotice("无法使用 " + shown + "：路径太长。");
    return DroppedFile::kRefused;
  }
  if (LooksLikeGameFontFile(path)) {
    if (const std::optional<BuildFailure> failure = CheckGameFontFile(path)) {
      ShowNotice("无法以 " + shown + " 为底：" + GbkToUtf8(DescribeFailureGbk(*failure)) + "。\r\n" +
                 "游戏的字体文件 F_FONTJ.vlm 正好是 20113468 字节。");
      return DroppedFile::kRefused;
    }
    CopyInto(settings.BaseFontFile, sizeof settings.BaseFontFile, path);
    ShowNotice("以后保存时，以游戏字体文件 " + shown + " 为底：本工具不重画的字保持它原来的样子。\r\n" +
               "这个文件只会被读取，不会被改动。");
    return DroppedFile::kGameFontFile;
  }
  FontFileFace face;
  if (const std::optional<BuildFailure> failure = ReadFontFileFace(path, 0, &face)) {
    ShowNotice("无法使用 " + shown + "：" + GbkToUtf8(DescribeFailureGbk(*failure)) + "。");
    return DroppedFile::kRefused;
  }
  // Added for this process, so that the preview and the build find the face by its name.
  if (AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr) == 0) {
    ShowNotice("无法使用 " + shown + "：" +
               GbkToUtf8(DescribeFailureGbk({.kind = FailureKind::kFontFileRefused, .subject = path})) +
               "。");
    return DroppedFile::kRefused;
  }
  ForgetFontFile(settings);
  CopyInto(settings.FaceName, sizeof settings.FaceName, face.familyGbk);
  CopyInto(settings.FontFile, sizeof settings.FontFile, path);
  settings.FontFileIndex = 0;
  actions.AddPreviewFontFile(path);
  GivePreviewFont(PreviewFontFor(FontChoice{}, face.familyGbk), actions);
  actions.InvalidateAll();
  actions.UpdateNow();
  return DroppedFile::kFontFile;
}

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
