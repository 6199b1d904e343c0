#include "app/MainDialogRouting.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "app/SaveCommand.h"
#include "fontbuild/FaceNaming.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/MessageFill.h"
#include "fontbuild/Messages.h"
#include "platform/GlyphSources.h"
#include "platform/Paths.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/VisibleText.h"

namespace {

using namespace main_dialog;

// 提示 / 无法使用所选字体的名称，请选择其他字体。
constexpr char kNoticeCaption[] = "\xCC\xE1\xCA\xBE";
constexpr char kFaceNameUnusable[] =
    "\xCE\xDE\xB7\xA8\xCA\xB9\xD3\xC3\xCB\xF9\xD1\xA1\xD7\xD6\xCC\xE5\xB5\xC4\xC3\xFB"
    "\xB3\xC6\xA3\xAC\xC7\xEB\xD1\xA1\xD4\xF1\xC6\xE4\xCB\xFB\xD7\xD6\xCC\xE5\xA1\xA3";
// A collection lists at most this many faces to choose from (real ones hold a handful).
constexpr uint32_t kMaxListedFaces = 64;

std::string Bounded(const char* field, size_t capacity) {
  return std::string(field, strnlen(field, capacity));
}

// A face the build would refuse, or one that lacks characters: what the player is told, in GBK.
std::string RefusalText(const FaceCheck& check) {
  const std::string face = VisibleText(GbkToUtf8(check.face));
  if (check.verdict == FaceVerdict::kNotInstalled) return Utf8ToGbk("找不到字体“" + face + "”，请选择其他字体。");
  return Utf8ToGbk("字体“" + face + "”没有游戏所用的汉字，无法用它制作字体。请选择一个中文字体。");
}

// The same words as the command line's report (one text in messages::).
std::string LackingText(const FaceCheck& check) {
  const std::string supplier = check.fallbackFamily.empty() ? GbkToUtf8(messages::kOtherInstalledFaces)
                                                            : "“" + VisibleText(check.fallbackFamily) + "”";
  return Utf8ToGbk(FillMessage(GbkToUtf8(messages::kFaceLacksCharacters),
                               {{"face", VisibleText(check.family)},
                                {"count", std::to_string(check.lacking.size())},
                                {"total", std::to_string(check.characters)},
                                {"supplier", supplier}}) +
                   "。");
}

void GivePreviewFont(const PreviewFont& font, MainDialogActions& actions) {
  for (const int line : kPreviewLines) actions.SetControlFont(line, font);
}

void CopyInto(char* out, size_t capacity, const std::string& text) {
  std::memset(out, 0, capacity);
  std::memcpy(out, text.data(), std::min(text.size(), capacity - 1));
}

// The file of an earlier drop, no longer needed by the build or the preview.
void ForgetFontFile(BuildSettingsData& settings) {
  if (settings.FontFile[0] != '\0') RemoveFontFileFace(settings.FontFile, settings.FontFileIndex);
  std::memset(settings.FontFile, 0, sizeof settings.FontFile);
  settings.FontFileIndex = 0;
}

// A path from outside as a person reads it, its control characters made visible.
std::string ShownPath(const std::string& path) { return VisibleText(PathForDisplay(path.c_str())); }

void ShowNotice(const std::string& textUtf8) {
  MessageBoxA(nullptr, Utf8ToGbk(textUtf8).c_str(), kNoticeCaption, MB_OK | MB_ICONINFORMATION);
}

// ---- What is chosen, at a glance ----

void ShowState(const BuildSettingsData& settings, const WindowState& state, MainDialogActions& actions) {
  actions.SetControlText(kChoiceLine, ChoiceLineText(settings, state, actions).c_str());
  actions.SetControlText(kFolderLine, FolderLineText(state).c_str());
  const bool kept = InspectGameFolder(state.gameFolder).kind == GameFolderKind::kInstalled;
  actions.SetControlEnabled(kRestoreButton, kept && !state.saving);
}

// The choices as the settings file holds them, written whole; a failure is shown in the folder line.
void Remember(const BuildSettingsData& settings, WindowState& state) {
  if (state.settingsPath.empty()) return;
  WindowSettings remembered;
  const std::string fontFile = Bounded(settings.FontFile, sizeof settings.FontFile);
  // A face the file names is found again through the file; its name is kept for the player's eyes.
  remembered.face = GbkToUtf8(Bounded(settings.FaceName, sizeof settings.FaceName));
  remembered.bold = IsBoldWeight(settings.Weight);
  remembered.italic = settings.Italic != 0;
  remembered.fontFile = PathForDisplay(fontFile.c_str());
  remembered.faceIndex = settings.FontFileIndex;
  remembered.base = PathForDisplay(Bounded(settings.BaseFontFile, sizeof settings.BaseFontFile).c_str());
  remembered.gameFolder = PathForDisplay(state.gameFolder.c_str());
  remembered.tables = state.adjustments.tables;
  remembered.fallback = state.adjustments.fallback;
  remembered.sample = state.adjustments.sample;
  std::string error;
  if (!WriteWindowSettings(state.settingsPath, remembered, &error)) {
    state.settingsProblem = "选择未能记下（" + error + "）";
  } else {
    state.settingsProblem.clear();
  }
}

void Refresh(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  Remember(settings, state);
  ShowState(settings, state, actions);
}

void ShowChosenFace(const FontChoice& choice, const std::string& faceGbk, MainDialogActions& actions) {
  GivePreviewFont(PreviewFontFor(choice, faceGbk), actions);
  actions.InvalidateAll();
  actions.UpdateNow();
}

// ---- Reading back what was remembered ----

void LoadRemembered(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  if (state.settingsPath.empty()) return;
  WindowSettings remembered = ReadWindowSettings(state.settingsPath);
  state.gameFolder = remembered.gameFolder;
  state.adjustments.tables = remembered.tables;
  state.adjustments.fallback = remembered.fallback;
  state.adjustments.sample = remembered.sample;
  if (remembered.base.size() < sizeof settings.BaseFontFile)
    CopyInto(settings.BaseFontFile, sizeof settings.BaseFontFile, remembered.base);
  if (!remembered.ignored.empty()) {
    std::string keys;
    for (const std::string& key : remembered.ignored) keys += (keys.empty() ? "" : "、") + key;
    state.settingsProblem = "设置文件里 " + keys + " 的值无效，用了默认值";
  }
  FontChoice choice;
  choice.weight = remembered.bold ? 700 : 400;
  choice.italic = remembered.italic;
  std::string faceGbk = FaceNameForBuild(remembered.face).value_or(std::string());
  if (!remembered.fontFile.empty() && remembered.fontFile.size() < sizeof settings.FontFile) {
    FontFileFace face;
    if (!ReadFontFileFace(remembered.fontFile, remembered.faceIndex, &face) &&
        AddFontFileFace(remembered.fontFile.c_str(), remembered.faceIndex) != 0) {
      faceGbk = face.familyGbk;
      actions.AddPreviewFontFile(remembered.fontFile);
    } else {
      state.fontFileUnusable = remembered.fontFile;  // shown as such; the save then says why
    }
    CopyInto(settings.FontFile, sizeof settings.FontFile, remembered.fontFile);
    settings.FontFileIndex = remembered.faceIndex;
  } else if (!faceGbk.empty()) {
    const FaceCheck check = actions.CheckChosenFace(faceGbk);
    if (check.verdict == FaceVerdict::kUsable) {
      faceGbk = check.face;
    } else {
      state.faceNotInstalled = remembered.face;  // kept, not replaced: the save then says why
    }
  }
  if (faceGbk.empty()) return;
  CopyInto(settings.FaceName, sizeof settings.FaceName, faceGbk);
  settings.Weight = choice.weight;
  settings.Italic = choice.italic ? 1 : 0;
  if (state.faceNotInstalled.empty() && state.fontFileUnusable.empty())
    ShowChosenFace(choice, faceGbk, actions);
}

void StartDialog(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  actions.MoveWindowTo(kScreenX, kScreenY);
  for (const PreviewText& preview : kPreviewTexts) actions.SetControlText(preview.id, preview.text);
  GivePreviewFont(FirstPreviewFont(), actions);
  LoadRemembered(settings, state, actions);
  ShowState(settings, state, actions);
  actions.SetControlEnabled(kCancelSaveButton, false);
  actions.UpdateNow();
}

// ---- The commands ----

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

void ChooseFace(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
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
  std::memset(settings.FaceName, 0, sizeof settings.FaceName);
  std::memcpy(settings.FaceName, check.face.data(), check.face.size());
  settings.Weight = choice->weight;
  settings.Italic = choice->italic ? 1 : 0;
  ForgetFontFile(settings);  // an installed face now, not a dropped file's
  state.faceNotInstalled.clear();
  state.fontFileUnusable.clear();
  ShowChosenFace(*choice, check.face, actions);
  Refresh(settings, state, actions);
  // The choice is in place before the player reads about it.
  if (!check.lacking.empty())
    MessageBoxA(nullptr, LackingText(check).c_str(), kNoticeCaption, MB_OK | MB_ICONINFORMATION);
}

bool IsCollectionFileName(std::string_view path) {
  if (path.size() < 4) return false;
  std::string extension(path.substr(path.size() - 4));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".ttc" || extension == ".otc";
}

// A collection's faces as the player picks among them: numbered from 1 in the file's order, each by its
// Simplified Chinese name where it has one and with the language it is made for. *offered: the first
// Simplified Chinese face, -1 when none.
std::vector<std::string> CollectionFaceItems(const std::string& path, uint32_t faceCount, int* offered) {
  std::vector<std::string> items;
  for (uint32_t i = 0; i < std::min(faceCount, kMaxListedFaces); ++i) {
    FontFileFace each;
    std::string item = "第 " + std::to_string(i + 1) + " 个：";
    if (ReadFontFileFace(path, static_cast<int>(i), &each)) {
      item += "不能用";
    } else {
      item += VisibleText(each.shownName);
      if (const std::string language = FaceLanguageWords(each.language); !language.empty()) {
        item += "（" + language + "）";
      }
      if (*offered < 0 && each.language == FaceLanguage::kSimplifiedChinese) *offered = static_cast<int>(i);
    }
    items.push_back(item);
  }
  return items;
}

// A font file as the choice, a collection's face asked for: false (a notice shown) when it cannot serve.
bool TakeFontFile(const std::string& path, BuildSettingsData& settings, WindowState& state,
                  MainDialogActions& actions) {
  const std::string shown = ShownPath(path);
  if (path.size() >= sizeof settings.FontFile) {
    ShowNotice("无法使用 " + shown + "：路径太长。");
    return false;
  }
  FontFileFace face;
  if (const std::optional<BuildFailure> failure = ReadFontFileFace(path, 0, &face)) {
    ShowNotice("无法使用 " + shown + "：" + GbkToUtf8(DescribeFailureGbk(*failure)) + "。");
    return false;
  }
  int index = 0;
  if (face.faceCount > 1) {
    int offered = -1;
    const std::vector<std::string> items = CollectionFaceItems(path, face.faceCount, &offered);
    const std::optional<int> chosen = actions.ChooseCollectionFace(items, std::max(offered, 0));
    if (!chosen) return false;
    index = *chosen;
    if (const std::optional<BuildFailure> failure = ReadFontFileFace(path, index, &face)) {
      ShowNotice("无法使用 " + shown + "：" + GbkToUtf8(DescribeFailureGbk(*failure)) + "。");
      return false;
    }
  }
  // Only the chosen face is added for this process, so that the preview and the build find it by its name.
  if (AddFontFileFace(path.c_str(), index) == 0) {
    ShowNotice("无法使用 " + shown + "：" +
               GbkToUtf8(DescribeFailureGbk({.kind = FailureKind::kFontFileRefused, .subject = path})) + "。");
    return false;
  }
  ForgetFontFile(settings);
  CopyInto(settings.FaceName, sizeof settings.FaceName, face.familyGbk);
  CopyInto(settings.FontFile, sizeof settings.FontFile, path);
  settings.FontFileIndex = index;
  settings.Weight = 400;  // the file's face as it is
  settings.Italic = 0;
  state.faceNotInstalled.clear();
  state.fontFileUnusable.clear();
  actions.AddPreviewFontFile(path);
  ShowChosenFace(FontChoice{}, face.familyGbk, actions);
  Refresh(settings, state, actions);
  return true;
}

void ChooseFontFile(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  if (const std::optional<std::string> path = actions.ChooseFontFile())
    TakeFontFile(*path, settings, state, actions);
}

void TakeGameFolder(const std::string& folder, BuildSettingsData& settings, WindowState& state,
                    MainDialogActions& actions);

void ChooseGameFolder(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  const std::optional<std::string> folder = actions.ChooseGameFolder(state.gameFolder);
  if (!folder || folder->empty()) {
    // Cancelling the dialog is also the way to stop using a game folder: asked, never assumed.
    if (state.gameFolder.empty()) return;
    WindowState without = state;
    without.gameFolder.clear();
    const std::string question = Utf8ToGbk(
        "不再使用游戏文件夹 " + ShownPath(state.gameFolder) + " 吗？\r\n选“是”，保存字体就保存到 " +
        ShownPath(SaveDirectory(without)) +
        "；游戏文件夹里的文件保持原样（要还原原版时，再选择这个文件夹）。");
    if (MessageBoxA(nullptr, question.c_str(), kNoticeCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    state.gameFolder.clear();
    Refresh(settings, state, actions);
    return;
  }
  TakeGameFolder(*folder, settings, state, actions);
}

void TakeGameFolder(const std::string& folder, BuildSettingsData& settings, WindowState& state,
                    MainDialogActions& actions) {
  state.gameFolder = folder;
  Refresh(settings, state, actions);
  const GameFolderState inside = InspectGameFolder(state.gameFolder);
  if (inside.kind == GameFolderKind::kNoGameFont) {
    ShowNotice("这个文件夹里没有可用的游戏字体文件：" + GbkToUtf8(inside.reason) +
               "。\r\n保存字体会失败；请选择游戏的文件夹（F_FONTJ.vlm 所在的文件夹）。");
  }
}

void RestoreCommand(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  if (InspectGameFolder(state.gameFolder).kind != GameFolderKind::kInstalled) {
    ShowNotice("游戏文件夹里没有保留的原版（F_FONTJ.vlm.orig），没有可以还原的。");
    ShowState(settings, state, actions);
    return;
  }
  const std::string fontFile = ShownPath(FontFilePathIn(state.gameFolder));
  const std::string question = Utf8ToGbk(
      "把 " + fontFile + " 还原为游戏的原版吗？\r\n本工具做的字体将被原版替换；原版 F_FONTJ.vlm.orig 保留。");
  if (MessageBoxA(nullptr, question.c_str(), kNoticeCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const std::optional<BuildFailure> failure = RestoreOriginal(state.gameFolder);
  ShowState(settings, state, actions);
  if (failure) {
    MessageBoxA(
        nullptr,
        (Utf8ToGbk("无法还原原版：") + DescribeFailureGbk(*failure) + "\r\n" + messages::kPreviousFontKept)
            .c_str(),
        kNoticeCaption, MB_OK | MB_ICONERROR);
    return;
  }
  ShowNotice("已还原游戏的原版字体：" + fontFile + "。");
}

// The file the save starts from, the adjustment window's "before": the folder's original, else the base.
std::string BeforeFile(const BuildSettingsData& settings, const WindowState& state) {
  if (!state.gameFolder.empty()) {
    const std::string original = OriginalFilePathIn(state.gameFolder);
    return KindOfPath(original.c_str()) == PathKind::kRegular ? original : FontFilePathIn(state.gameFolder);
  }
  return Bounded(settings.BaseFontFile, sizeof settings.BaseFontFile);
}

void AdjustCommand(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  const std::optional<Adjustments> adjusted =
      actions.Adjust(state.adjustments, BeforeFile(settings, state), settings);
  if (!adjusted || *adjusted == state.adjustments) return;
  state.adjustments = *adjusted;
  Refresh(settings, state, actions);
}

void SetWorkEnabled(bool enabled, const WindowState& state, MainDialogActions& actions) {
  for (const int id : kWorkCommands) {
    if (id != kRestoreButton) actions.SetControlEnabled(id, enabled);
  }
  actions.SetControlEnabled(
      kRestoreButton, enabled && InspectGameFolder(state.gameFolder).kind == GameFolderKind::kInstalled);
  actions.SetControlEnabled(kCancelSaveButton, !enabled);
}

void SaveCommand(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  if (strnlen(settings.FaceName, sizeof settings.FaceName) < kMinFaceNameBytes) {
    MessageBoxA(nullptr, messages::kChooseFaceFirst, messages::kNoticeCaption, MB_OK);
    return;
  }
  state.saving = true;
  SetWorkEnabled(false, state, actions);
  actions.StartSave(SaveRequest(settings, state));
}

// ---- A save's end ----

// 取消 was pressed (or the window closed) and the build stopped before it replaced anything.
bool WasCancelled(const FontBuildReport& report) {
  return !report.succeeded && std::any_of(report.failures.begin(), report.failures.end(), [](const BuildFailure& f) {
           return f.kind == FailureKind::kStopped;
         });
}

// A cancelled save is the player's own wish, not a failure: said plainly, with what stayed as it was.
std::string CancelledText(const WindowState& state) {
  return "已取消。\r\n" + ShownPath(FontFilePathIn(SaveDirectory(state))) + " 没有改动。";
}

// ---- The game folder found for the player ----

void StartGameSearch(WindowState& state, MainDialogActions& actions) {
  if (state.searchingGame) return;
  state.searchingGame = true;
  actions.SetControlEnabled(kGameFolderButton, false);
  actions.SetControlText(kFolderLine, Utf8ToGbk("正在查找游戏文件夹……").c_str());
  actions.StartGameSearch();
}

// Where the player looks when the search found nothing.
std::string NoGameFoundText() {
  const std::string common = std::string("steamapps") + kPathSeparator + "common";
#ifdef _WIN32
  const std::string elsewhere = "，或者 Program Files 里";
#else
  const std::string elsewhere;
#endif
  // Short lines: a message box is as wide as its longest line.
  return "没有找到游戏文件夹（放着 F_FONTJ.vlm 的文件夹）。\r\n游戏通常在 Steam 库的 " + common +
         " 下它自己的文件夹里" + elsewhere +
         "。\r\n在 Steam 的“库”里右键点这个游戏，选“管理”→“浏览本地文件”，\r\n就会打开这个文件夹。"
         "请在接下来的窗口里选择它。";
}

std::string FolderAbove(const std::string& folder) {
  const size_t separator = folder.find_last_of(kPathSeparator);
  return separator == std::string::npos || separator == 0 ? folder : folder.substr(0, separator);
}

bool IsWorkCommand(uint16_t command) {
  return std::find(std::begin(kWorkCommands), std::end(kWorkCommands), command) != std::end(kWorkCommands);
}

intptr_t RunCommand(uint16_t command, BuildSettingsData& settings, WindowState& state,
                    MainDialogActions& actions) {
  if (state.saving && IsWorkCommand(command)) return 0;  // dropped: one save at a time, nothing queued
  switch (command) {
    case kCommandOk:
    case kCommandCancel:
      if (state.saving) actions.StopSave();
      actions.Quit(0);
      return 1;
    case kChooseFontButton:
      ChooseFace(settings, state, actions);
      return 0;
    case kSaveFontButton:
      SaveCommand(settings, state, actions);
      return 0;
    case kFontFileButton:
      ChooseFontFile(settings, state, actions);
      return 0;
    case kGameFolderButton:
      if (state.gameFolder.empty()) {
        StartGameSearch(state, actions);
      } else {
        ChooseGameFolder(settings, state, actions);
      }
      return 0;
    case kRestoreButton:
      RestoreCommand(settings, state, actions);
      return 0;
    case kAdjustButton:
      AdjustCommand(settings, state, actions);
      return 0;
    case kCancelSaveButton:
      if (state.saving) actions.StopSave();
      return 0;
    default:
      return 0;  // no control of the window sends it
  }
}

// "20 像素表 22 像素、下移 1 像素"
std::string TableWords(int table, const TableAdjustment& adjustment) {
  std::string words = std::to_string(fontfile::kGlyphTables[table].cellPixels) + " 像素表";
  if (adjustment.height != 0) words += " " + std::to_string(adjustment.height) + " 像素";
  if (adjustment.shift != 0) {
    words += std::string(adjustment.height != 0 ? "、" : " ") + (adjustment.shift > 0 ? "下移 " : "上移 ") +
             std::to_string(std::abs(adjustment.shift)) + " 像素";
  }
  return words;
}

}  // namespace

void RouteGameSearchFinished(const GameSearchResult& result, BuildSettingsData& settings, WindowState& state,
                             MainDialogActions& actions) {
  state.searchingGame = false;
  actions.SetControlEnabled(kGameFolderButton, !state.saving);
  ShowState(settings, state, actions);
  std::string start = result.likelyParent;
  if (result.folders.size() == 1) {
    const std::string& found = result.folders.front();
    const std::string question = Utf8ToGbk("找到游戏文件夹：" + ShownPath(found) + "\r\n用这个吗？");
    if (MessageBoxA(nullptr, question.c_str(), kNoticeCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      TakeGameFolder(found, settings, state, actions);
      return;
    }
    start = FolderAbove(found);
  } else if (!result.folders.empty()) {
    const std::optional<int> chosen = actions.ChooseFoundGameFolder(result.folders);
    if (chosen && *chosen >= 0 && static_cast<size_t>(*chosen) < result.folders.size()) {
      TakeGameFolder(result.folders[static_cast<size_t>(*chosen)], settings, state, actions);
      return;
    }
    start = FolderAbove(result.folders.front());
  } else {
    ShowNotice(NoGameFoundText());
  }
  const std::optional<std::string> folder = actions.ChooseGameFolder(start);
  if (folder && !folder->empty()) TakeGameFolder(*folder, settings, state, actions);
}

std::string MainDialogActions::ShownFaceName(const std::string& faceNameGbk) {
  std::vector<std::string> names;
  const std::string family = InstalledFamily(faceNameGbk, &names);
  return VisibleText(ShownFamilyName(family.empty() ? GbkToUtf8(faceNameGbk) : family, names));
}

std::string ChoiceLineText(const BuildSettingsData& settings, const WindowState& state,
                           MainDialogActions& actions) {
  const std::string faceGbk = Bounded(settings.FaceName, sizeof settings.FaceName);
  std::string line = "字体：";
  if (faceGbk.empty() && state.fontFileUnusable.empty()) {
    line += "未选择（按“选择字体”或“字体文件…”）";
  } else {
    if (!state.faceNotInstalled.empty()) {
      line += VisibleText(state.faceNotInstalled) + "（未安装，请另选）";
    } else if (!faceGbk.empty()) {
      line += settings.FontFile[0] != '\0' ? VisibleText(GbkToUtf8(faceGbk)) : actions.ShownFaceName(faceGbk);
    }
    const bool bold = IsBoldWeight(settings.Weight);
    line += ' ';
    line += GbkToUtf8(bold && settings.Italic != 0 ? messages::kStyleBoldItalic
                      : bold                       ? messages::kStyleBold
                      : settings.Italic != 0       ? messages::kStyleItalic
                                                   : messages::kStyleRegular);
    if (!state.fontFileUnusable.empty()) {
      line += "，字体文件 " + ShownPath(state.fontFileUnusable) + " 已无法使用";
    } else if (settings.FontFile[0] != '\0') {
      line += "，来自 " + ShownPath(settings.FontFile);
      // The player counts from 1; a single font's one face needs no number.
      if (settings.FontFileIndex > 0 || IsCollectionFileName(settings.FontFile)) {
        line += " 第 " + std::to_string(settings.FontFileIndex + 1) + " 个字体";
      }
    }
  }
  std::string adjusted;
  for (int i = 0; i < 3; ++i) {
    const TableAdjustment& table = state.adjustments.tables[i];
    if (table.height != 0 || table.shift != 0)
      adjusted += (adjusted.empty() ? "" : "，") + TableWords(i, table);
  }
  if (!adjusted.empty()) line += "；调整：" + adjusted;
  if (!state.adjustments.fallback.empty()) line += "；补字字体：" + state.adjustments.fallback;
  return Utf8ToGbk(line);
}

std::string FolderLineText(const WindowState& state) {
  std::string line;
  const GameFolderState inside = InspectGameFolder(state.gameFolder);
  const std::string folder = ShownPath(state.gameFolder);
  switch (inside.kind) {
    case GameFolderKind::kNone:
      line = "未选择游戏文件夹：保存到 " + ShownPath(SaveDirectory(state));
      break;
    case GameFolderKind::kGone:
      line = "游戏文件夹：" + folder + "（已不存在或不是文件夹，请重新选择）";
      break;
    case GameFolderKind::kNoGameFont:
      line = "游戏文件夹：" + folder + "（没有可用的游戏字体文件：" + GbkToUtf8(inside.reason) + "）";
      break;
    case GameFolderKind::kOriginal:
      line = "游戏文件夹：" + folder + "（游戏的原版字体；保存时先把原版保留为 F_FONTJ.vlm.orig）";
      break;
    case GameFolderKind::kInstalled:
      line = "游戏文件夹：" + folder + "（已装入本工具的字体，原版保留为 F_FONTJ.vlm.orig）";
      break;
  }
  if (!state.settingsProblem.empty()) line += "\r\n" + state.settingsProblem;
  return Utf8ToGbk(line);
}

DroppedFile RouteDroppedFile(const std::string& path, BuildSettingsData& settings, WindowState& state,
                             MainDialogActions& actions) {
  if (state.saving) return DroppedFile::kRefused;  // the running save decides nothing new
  const std::string shown = ShownPath(path);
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
    Refresh(settings, state, actions);
    ShowNotice("以后保存时，以游戏字体文件 " + shown + " 为底：本工具不重画的字保持它原来的样子。\r\n" +
               "这个文件只会被读取，不会被改动。" +
               (state.gameFolder.empty() ? "" : "\r\n（选了游戏文件夹时，保存总是从那里保留的原版开始。）"));
    return DroppedFile::kGameFontFile;
  }
  return TakeFontFile(path, settings, state, actions) ? DroppedFile::kFontFile : DroppedFile::kRefused;
}

intptr_t RouteDialogMessage(DialogMessage message, uintptr_t wParam, intptr_t lParam,
                            BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  switch (message) {
    case DialogMessage::InitDialog:
      StartDialog(settings, state, actions);
      return 1;
    case DialogMessage::Paint:
      actions.PaintBackground();
      return 0;
    case DialogMessage::EraseBackground:
      return 1;  // the paint covers the whole client area
    case DialogMessage::ColourStatic: {
      const int controlId = static_cast<int>(lParam);
      if (IsPreviewLine(controlId)) {
        actions.SetStaticColours(controlId, kPreviewTextColour);
        return 1;
      }
      if (controlId == kChoiceLine || controlId == kFolderLine) {
        actions.SetStaticColours(controlId, kPanelTextColour);
        return 1;
      }
      return 0;
    }
    case DialogMessage::Command:
      return RunCommand(static_cast<uint16_t>(wParam & 0xFFFF), settings, state, actions);
    case DialogMessage::Destroy:
      if (state.saving) actions.StopSave();
      actions.Quit(0);
      return 0;
  }
  return 0;
}

void RouteSaveFinished(const FontBuildReport& report, BuildSettingsData& settings, WindowState& state,
                       MainDialogActions& actions) {
  state.saving = false;
  SetWorkEnabled(true, state, actions);
  ShowState(settings, state, actions);
  if (WasCancelled(report)) {
    ShowNotice(CancelledText(state));
    return;
  }
  const std::string text = SaveResultText(report, state);
  if (!report.succeeded) {
    MessageBoxA(nullptr, text.c_str(), messages::kFailureCaption, MB_OK | MB_ICONERROR);
    return;
  }
  const std::string folder = SaveDirectory(state);
  if (MessageBoxA(nullptr, text.c_str(), messages::kCongratulationsCaption, MB_YESNO | MB_ICONINFORMATION) ==
      IDYES) {
    actions.OpenFolder(folder);
  }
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
