#include "app/MainDialogRouting.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "app/SaveCommand.h"
#include "app/TablePreview.h"
#include "app/WindowWords.h"
#include "fontbuild/BuildChoice.h"
#include "fontbuild/ChoiceFile.h"
#include "fontbuild/ChoiceWords.h"
#include "fontbuild/FaceNaming.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/GameFolderState.h"
#include "platform/GlyphSources.h"
#include "platform/MessageBoxSink.h"
#include "platform/Paths.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/VisibleText.h"

namespace {

using namespace main_dialog;

using W = WindowWord;

// A box of the window's: UTF-8 words, its caption 提示 unless another is given; the answer.
int Ask(const std::string& text, UINT type, WindowWord caption = W::kNoticeCaption) {
  return MessageBoxUtf8(text.c_str(), Words(caption), type);
}
// A collection lists at most this many faces to choose from (real ones hold a handful).
constexpr uint32_t kMaxListedFaces = 64;

// A face the build would refuse, or one that lacks characters: what the player is told. An installed face
// is named as the chooser and the choice line name it.
std::string RefusalText(const FaceCheck& check, MainDialogActions& actions) {
  const std::string face = VisibleText(GbkToUtf8(check.face));
  if (check.verdict == FaceVerdict::kNotInstalled) return WindowText(W::kFaceNotFound, {{"face", face}});
  if (check.verdict == FaceVerdict::kReplaced) {
    return WindowText(W::kFaceReplaced,
                      {{"replacement", actions.FaceNameForWindow(check.replacedBy)}, {"face", face}});
  }
  return WindowText(W::kFaceWithoutChinese, {{"face", face}});
}

// The fallback face the choice names, as the build takes it: the box about what a face lacks names the
// face the save will draw those characters with.
std::string FallbackGbk(const BuildChoice& choice) {
  return FaceNameForBuild(choice.fallback).value_or(std::string());
}

// The same words as the command line's report; a font file's face by the name the file gives it.
std::string LackingText(const FaceCheck& check, bool fromFontFile, MainDialogActions& actions) {
  const std::string supplier =
      check.fallbackFamily.empty()
          ? std::string(Words(W::kOtherInstalledFaces))
          : WindowText(W::kQuotedFace, {{"face", actions.FaceNameForWindow(check.fallbackFamily)}});
  const std::string face = fromFontFile ? VisibleText(check.family) : actions.FaceNameForWindow(check.family);
  return WindowText(W::kFaceLacksCharacters, {{"face", face},
                                              {"count", std::to_string(check.lacking.size())},
                                              {"total", std::to_string(check.characters)},
                                              {"supplier", supplier}}) +
         Words(W::kSentenceEnd);
}

// A face just chosen: what it lacks is kept for the choice line and told in a box, once the choice is in
// place (a choice read back at start only shows the count in the line).
void TellWhatTheFaceLacks(const FaceCheck& check, WindowState& state, MainDialogActions& actions) {
  state.lackingCharacters = check.lacking.size();
  if (!check.lacking.empty())
    Ask(LackingText(check, !state.choice.fontFile.empty(), actions), MB_OK | MB_ICONINFORMATION);
}

void GivePreviewFont(const PreviewFont& font, MainDialogActions& actions) {
  for (const int line : kPreviewLines) actions.SetControlFont(line, font);
}

void CopyInto(char* out, size_t capacity, const std::string& text) {
  std::memset(out, 0, capacity);
  std::memcpy(out, text.data(), std::min(text.size(), capacity - 1));
}

// The file of an earlier drop, no longer needed by the build or the preview.
void ForgetFontFile(BuildChoice& choice) {
  if (!choice.fontFile.empty()) RemoveFontFileFace(choice.fontFile.c_str(), choice.faceIndex);
  choice.fontFile.clear();
  choice.faceIndex = 0;
}

// The longest path the thin forms' BuildSettings holds: a longer one is not taken into the choice.
constexpr size_t kMaxPathBytes = sizeof(BuildSettingsData::FontFile) - 1;
static_assert(sizeof(BuildSettingsData::BaseFontFile) == sizeof(BuildSettingsData::FontFile));

// The choice as the build's thin forms read it (BuildPersonalFont, BuildGlyphTable): the face name in GBK
// as the request has it. Written after every change of choice; the window reads only its own.
void WriteBuildSettings(const BuildChoice& choice, BuildSettingsData& settings) {
  CopyInto(settings.FaceName, sizeof settings.FaceName, RequestForChoice(choice).request.faceName);
  settings.Weight = choice.bold ? 700 : 400;
  settings.Italic = choice.italic ? 1 : 0;
  CopyInto(settings.FontFile, sizeof settings.FontFile, choice.fontFile);
  settings.FontFileIndex = choice.faceIndex;
  CopyInto(settings.BaseFontFile, sizeof settings.BaseFontFile, choice.base);
}

void ShowNotice(const std::string& text) {
  Ask(text, MB_OK | MB_ICONINFORMATION);
}

// The choice a record names, as the window's lines word a choice: "文泉驿微米黑 粗体，20 像素表 22 像素".
std::string RecordedChoiceWords(const std::string& choiceLines) {
  const BuildChoice recorded = ParseChoice(choiceLines).choice;
  std::string words = VisibleText(recorded.face);
  if (recorded.bold || recorded.italic)
    words += WindowText(W::kRecordedStyle, {{"style", StyleWords(recorded.bold, recorded.italic, Wording::kChinese)}});
  if (const std::string tables = ChangedTablesWords(recorded.tables); !tables.empty())
    words += WindowText(W::kRecordedTables, {{"tables", tables}});
  if (!recorded.fallback.empty()) words += WindowText(W::kRecordedFallback, {{"face", VisibleText(recorded.fallback)}});
  return words;
}

// ---- What is chosen, at a glance ----

// Whether 还原原版 has something to put back: a tool's font installed, a game update (asked twice), or
// the game's file missing beside its kept original.
bool CanRestore(const WindowState& state) {
  const std::optional<GameFolderState> inside = InspectGameFolder(state.choice.gameFolder);
  return inside && (inside->state == FolderState::kInstalled || inside->state == FolderState::kChanged ||
                    inside->state == FolderState::kGameFileMissing);
}

void ShowState(const WindowState& state, MainDialogActions& actions) {
  actions.SetControlText(kChoiceLine, ChoiceLineText(state, actions).c_str());
  actions.SetControlText(kFolderLine, FolderLineText(state).c_str());
  actions.SetControlEnabled(kRestoreButton, CanRestore(state) && !state.saving);
}

// The choice as the settings file holds it, written whole; a failure is shown in the folder line.
void Remember(WindowState& state) {
  if (state.settingsPath.empty()) return;
  WindowSettings remembered;
  remembered.choice = state.choice;
  std::string error;  // Chinese, naming the file
  if (!WriteWindowSettings(state.settingsPath, remembered, &error, state.keepSettingsAside)) {
    state.settingsProblem = WindowText(W::kSettingsNotWritten, {{"reason", error}});
  } else if (state.keepSettingsAside) {
    state.keepSettingsAside = false;
    state.settingsProblem =
        WindowText(W::kSettingsKeptAside, {{"path", VisiblePath(UnreadableSettingsPath(state.settingsPath))}});
  } else {
    state.settingsProblem.clear();
  }
}

// After every change of choice: the thin forms' settings, the file, and the two lines.
void Refresh(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  WriteBuildSettings(state.choice, settings);
  Remember(state);
  ShowState(state, actions);
}

void ShowChosenFace(const FontChoice& choice, const std::string& face, MainDialogActions& actions) {
  GivePreviewFont(PreviewFontFor(choice, face), actions);
  actions.InvalidateAll();
  actions.UpdateNow();
}

// ---- Reading back what was remembered ----

std::string JoinedKeys(const std::vector<std::string>& keys) {
  std::string joined;
  for (const std::string& key : keys) joined += (joined.empty() ? "" : Words(W::kListSeparator)) + key;
  return joined;
}

std::string FileNameOf(const std::string& path) {
  const size_t separator = path.find_last_of(kPathSeparator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

void LoadRemembered(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  if (state.settingsPath.empty()) return;
  std::string problem;
  const WindowSettings file = ReadWindowSettings(state.settingsPath, &problem, &state.keepSettingsAside);
  if (!problem.empty()) {
    state.settingsProblem =
        WindowText(state.keepSettingsAside ? W::kSettingsUnreadable : W::kSettingsNotRead,
                   {{"reason", problem}, {"name", VisiblePath(UnreadableSettingsPath(FileNameOf(state.settingsPath)))}});
  }
  BuildChoice remembered = file.choice;
  // Every value the window cannot use is named, also those the file's form allows but the window does not.
  std::vector<std::string> ignored = file.ignored;
  auto ignore = [&](const char* key, std::string& value) {
    value.clear();
    if (std::find(ignored.begin(), ignored.end(), key) == ignored.end()) ignored.emplace_back(key);
  };
  if (remembered.base.size() > kMaxPathBytes) ignore("base", remembered.base);
  if (remembered.fontFile.size() > kMaxPathBytes) ignore("fontFile", remembered.fontFile);
  if (remembered.fontFile.empty() && !remembered.face.empty() && !FaceNameForBuild(remembered.face))
    ignore("face", remembered.face);
  if (!remembered.fallback.empty() && !FaceNameForBuild(remembered.fallback)) ignore("fallback", remembered.fallback);
  std::string named;
  if (!ignored.empty()) named = WindowText(W::kSettingsValuesIgnored, {{"keys", VisibleText(JoinedKeys(ignored))}});
  if (!file.unknown.empty()) {
    named += (named.empty() ? "" : Words(W::kClauseSeparator)) +
             WindowText(W::kSettingsKeysUnknown, {{"keys", VisibleText(JoinedKeys(file.unknown))}});
  }
  if (!named.empty()) state.settingsProblem = named;
  FontChoice style;
  style.weight = remembered.bold ? 700 : 400;
  style.italic = remembered.italic;
  std::string faceGbk = FaceNameForBuild(remembered.face).value_or(std::string());
  if (!remembered.fontFile.empty()) {
    FontFileFace face;
    if (!ReadFontFileFace(remembered.fontFile, remembered.faceIndex, &face) &&
        AddFontFileFace(remembered.fontFile.c_str(), remembered.faceIndex) != 0) {
      faceGbk = face.familyGbk;
      remembered.face = face.familyUtf8;
      actions.AddPreviewFontFile(remembered.fontFile);
      state.lackingCharacters = actions.CheckChosenFace(faceGbk, FallbackGbk(remembered)).lacking.size();
    } else {
      state.fontFileUnusable = remembered.fontFile;  // shown as such; the save then says why
    }
  } else if (!faceGbk.empty()) {
    const FaceCheck check = actions.CheckChosenFace(faceGbk, FallbackGbk(remembered));
    if (check.verdict == FaceVerdict::kUsable) {
      faceGbk = check.face;
      remembered.face = GbkToUtf8(check.face);
      state.lackingCharacters = check.lacking.size();
    } else {
      state.faceNotInstalled = remembered.face;  // kept, not replaced: the save then says why
    }
  }
  if (faceGbk.empty()) {
    // No face to draw with: nothing of one is taken.
    remembered.face.clear();
    remembered.bold = false;
    remembered.italic = false;
  }
  state.choice = remembered;
  WriteBuildSettings(state.choice, settings);
  if (!faceGbk.empty() && state.faceNotInstalled.empty() && state.fontFileUnusable.empty())
    ShowChosenFace(style, state.choice.face, actions);
}

void StartDialog(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  actions.MoveWindowTo(kScreenX, kScreenY);
  for (const PreviewText& preview : kPreviewTexts) actions.SetControlText(preview.id, preview.text);
  GivePreviewFont(FirstPreviewFont(), actions);
  LoadRemembered(settings, state, actions);
  ShowState(state, actions);
  actions.SetControlEnabled(kCancelSaveButton, false);
  actions.UpdateNow();
}

// ---- The commands ----

void SetWorkEnabled(bool enabled, const WindowState& state, MainDialogActions& actions);

void StartSave(const FontBuildRequest& request, WindowState& state, MainDialogActions& actions) {
  state.saving = true;
  SetWorkEnabled(false, state, actions);
  actions.StartSave(request);
}

// A game update changed F_FONTJ.vlm since the install: in one step, the current file becomes the new
// original (the earlier one kept as .previous) and the recorded choice is built again.
void OfferUpdate(const GameFolderState& inside, WindowState& state, MainDialogActions& actions) {
  const std::string fontFile = VisiblePath(FontFilePathIn(state.choice.gameFolder));
  if (inside.changedFileRefused) {
    ShowNotice(WindowText(W::kChangedFileRefused,
                          {{"file", fontFile},
                           {"reason", DescribeFailureIn(*inside.changedFileRefused, Wording::kChinese)}}));
    return;
  }
  bool fontFileRefused = false;
  std::optional<FontBuildRequest> request =
      inside.record ? RecordedRequest(inside.record->choice, state.choice.gameFolder, &fontFileRefused)
                    : std::nullopt;
  const BuildChoice recorded = inside.record ? ParseChoice(inside.record->choice).choice : BuildChoice{};
  if (fontFileRefused)
    ShowNotice(WindowText(W::kRecordedFontFileRefused, {{"path", VisiblePath(recorded.fontFile)}}));
  std::string choice;
  if (inside.record) {
    std::string words = RecordedChoiceWords(inside.record->choice);
    // The file the rebuild reads is named whole: the record, not the player, chose it.
    if (!recorded.fontFile.empty())
      words += WindowText(W::kRecordedFontFile, {{"path", VisiblePath(recorded.fontFile)},
                                                 {"number", std::to_string(recorded.faceIndex + 1)}});
    choice = WindowText(W::kRecordedChoice, {{"choice", words}});
  }
  if (!request) {
    // Nothing was built here yet (the first save stopped): the current choice is built instead.
    const ChoiceProblem problem = RequestForChoice(state.choice).problem;
    if (problem == ChoiceProblem::kNoFace || problem == ChoiceProblem::kFaceName) {
      Ask(Words(W::kChooseFaceFirst), MB_OK);
      return;
    }
    request = SaveRequest(state);
    request->takeChangedFile = true;
    choice = Words(W::kCurrentChoice);
  }
  if (Ask(WindowText(W::kOfferUpdate, {{"file", fontFile}, {"choice", choice}}), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  StartSave(*request, state, actions);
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

// A face chosen as the font chooser chooses one: checked, then the choice's face and style.
void TakeFaceChoice(const FontChoice* choice, BuildSettingsData& settings, WindowState& state,
                    MainDialogActions& actions) {
  // A name the build cannot look up again would silently give another face: refuse it, keep the old one.
  const std::optional<std::string> faceName = FaceNameForBuild(choice->faceName);
  if (!faceName) {
    Ask(Words(W::kFaceNameUnusable), MB_OK | MB_ICONWARNING);
    return;
  }
  const FaceCheck check = actions.CheckChosenFace(*faceName, FallbackGbk(state.choice));
  if (check.verdict != FaceVerdict::kUsable) {
    Ask(RefusalText(check, actions), MB_OK | MB_ICONWARNING);
    return;
  }
  state.choice.face = GbkToUtf8(check.face);
  state.choice.bold = IsBoldWeight(choice->weight);
  state.choice.italic = choice->italic;
  ForgetFontFile(state.choice);  // an installed face now, not a dropped file's
  state.faceNotInstalled.clear();
  state.fontFileUnusable.clear();
  state.lackingCharacters = check.lacking.size();
  ShowChosenFace(*choice, state.choice.face, actions);
  Refresh(settings, state, actions);
  TellWhatTheFaceLacks(check, state, actions);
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
    const std::string number = std::to_string(i + 1);
    std::string item;
    if (ReadFontFileFace(path, static_cast<int>(i), &each)) {
      item = WindowText(W::kCollectionItemUnusable, {{"number", number}});
    } else {
      item = WindowText(W::kCollectionItem, {{"number", number}, {"face", VisibleText(each.preferredName)}});
      if (const std::string language = FaceLanguageWords(each.language); !language.empty()) {
        item += WindowText(W::kFaceLanguage, {{"language", language}});
      }
      if (*offered < 0 && each.language == FaceLanguage::kSimplifiedChinese) *offered = static_cast<int>(i);
    }
    items.push_back(item);
  }
  return items;
}

// A font file as the choice, a collection's face asked for: false (a notice shown) when it cannot serve.
bool TakeFontFile(const std::string& path, BuildSettingsData& settings, WindowState& state,
                  MainDialogActions& actions, std::optional<int> chosenFace = std::nullopt) {
  const std::string visiblePath = VisiblePath(path);
  const auto cannotUse = [&](const BuildFailure& failure) {
    ShowNotice(WindowText(W::kCannotUse,
                          {{"path", visiblePath}, {"reason", DescribeFailureIn(failure, Wording::kChinese)}}));
  };
  if (path.size() > kMaxPathBytes) {
    ShowNotice(WindowText(W::kPathTooLong, {{"path", visiblePath}}));
    return false;
  }
  FontFileFace face;
  if (const std::optional<BuildFailure> failure = ReadFontFileFace(path, 0, &face)) {
    cannotUse(*failure);
    return false;
  }
  int index = 0;
  if (chosenFace && *chosenFace != 0) {
    index = *chosenFace;
    if (const std::optional<BuildFailure> failure = ReadFontFileFace(path, index, &face)) {
      cannotUse(*failure);
      return false;
    }
  } else if (face.faceCount > 1 && !chosenFace) {
    int offered = -1;
    const std::vector<std::string> items = CollectionFaceItems(path, face.faceCount, &offered);
    const std::optional<int> chosen = actions.ChooseCollectionFace(items, std::max(offered, 0));
    if (!chosen) return false;
    index = *chosen;
    if (const std::optional<BuildFailure> failure = ReadFontFileFace(path, index, &face)) {
      cannotUse(*failure);
      return false;
    }
  }
  // Only the chosen face is added for this process, so that the preview and the build find it by its name.
  if (AddFontFileFace(path.c_str(), index) == 0) {
    cannotUse({.kind = FailureKind::kFontFileRefused, .subject = path});
    return false;
  }
  // The face as the build will check it: one without the game's characters is no choice.
  const FaceCheck check = actions.CheckChosenFace(face.familyGbk, FallbackGbk(state.choice));
  if (check.verdict != FaceVerdict::kUsable) {
    RemoveFontFileFace(path.c_str(), index);
    Ask(RefusalText(check, actions), MB_OK | MB_ICONWARNING);
    return false;
  }
  ForgetFontFile(state.choice);
  state.lackingCharacters = check.lacking.size();
  state.choice.face = face.familyUtf8;
  state.choice.fontFile = path;
  state.choice.faceIndex = index;
  state.choice.bold = false;  // the file's face as it is
  state.choice.italic = false;
  state.faceNotInstalled.clear();
  state.fontFileUnusable.clear();
  actions.AddPreviewFontFile(path);
  ShowChosenFace(FontChoice{}, state.choice.face, actions);
  Refresh(settings, state, actions);
  TellWhatTheFaceLacks(check, state, actions);
  return true;
}

void ChooseFace(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  const std::optional<FontChoice> choice = actions.ChooseFont();
  if (choice) TakeFaceChoice(&*choice, settings, state, actions);
}

void ChooseFontFile(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  if (const std::optional<std::string> path = actions.ChooseFontFile())
    TakeFontFile(*path, settings, state, actions);
}

void TakeGameFolder(const std::string& folder, BuildSettingsData& settings, WindowState& state,
                    MainDialogActions& actions);

void ChooseGameFolder(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  const std::optional<std::string> folder = actions.ChooseGameFolder(state.choice.gameFolder);
  if (!folder || folder->empty()) {
    // Cancelling the dialog is also the way to stop using a game folder: asked, never assumed.
    if (state.choice.gameFolder.empty()) return;
    WindowState without = state;
    without.choice.gameFolder.clear();
    const std::string question =
        WindowText(W::kStopUsingGameFolder, {{"folder", VisiblePath(state.choice.gameFolder)},
                                             {"saveFolder", VisiblePath(SaveDirectory(without))}});
    if (Ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    state.choice.gameFolder.clear();
    Refresh(settings, state, actions);
    return;
  }
  TakeGameFolder(*folder, settings, state, actions);
}

void TakeGameFolder(const std::string& folder, BuildSettingsData& settings, WindowState& state,
                    MainDialogActions& actions) {
  state.choice.gameFolder = folder;
  Refresh(settings, state, actions);
  const std::optional<GameFolderState> inside = InspectGameFolder(state.choice.gameFolder);
  if (inside && (inside->state == FolderState::kNotUsable || inside->state == FolderState::kUnreadable)) {
    ShowNotice(WindowText(W::kFolderCannotServe, {{"reason", DescribeFailureIn(*inside->failure, Wording::kChinese)}}));
  } else if (inside && inside->state == FolderState::kChanged) {
    OfferUpdate(*inside, state, actions);
  }
}

void RestoreCommand(WindowState& state, MainDialogActions& actions) {
  const std::optional<GameFolderState> inside = InspectGameFolder(state.choice.gameFolder);
  if (!CanRestore(state)) {
    ShowNotice(Words(inside && inside->state == FolderState::kOriginal ? W::kAlreadyOriginal
                                                                        : W::kNothingToRestore));
    ShowState(state, actions);
    return;
  }
  const std::string fontFile = VisiblePath(FontFilePathIn(state.choice.gameFolder));
  const bool changed = inside->state == FolderState::kChanged;
  if (Ask(WindowText(changed ? W::kRestoreOverUpdate : W::kRestoreQuestion, {{"file", fontFile}}),
          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Over a game update the older original goes back only when asked twice.
  if (changed && Ask(WindowText(W::kRestoreOverUpdateAgain, {{"file", fontFile}}), MB_YESNO | MB_ICONWARNING) != IDYES) {
    return;
  }
  const std::optional<BuildFailure> failure = RestoreOriginal(state.choice.gameFolder, changed);
  ForgetGameFolderHashes();
  ShowState(state, actions);
  if (failure) {
    Ask(WindowText(W::kRestoreFailed, {{"reason", DescribeFailureIn(*failure, Wording::kChinese)}}) +
            Words(W::kPreviousFontKept),
        MB_OK | MB_ICONERROR);
    return;
  }
  ShowNotice(WindowText(W::kRestored, {{"file", fontFile}}));
}

// The file the save starts from, the adjustment window's "before": the folder's original, else the base.
std::string BeforeFile(const WindowState& state) {
  const std::string& gameFolder = state.choice.gameFolder;
  if (!gameFolder.empty()) {
    const std::string original = OriginalFilePathIn(gameFolder);
    return KindOfPath(original.c_str()) == PathKind::kRegular ? original : FontFilePathIn(gameFolder);
  }
  return state.choice.base;
}

void AdjustCommand(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  const Adjustments current = AdjustmentsOf(state.choice);
  const std::optional<Adjustments> adjusted = actions.Adjust(current, BeforeFile(state), state.choice);
  if (!adjusted || *adjusted == current) return;
  SetAdjustments(state.choice, *adjusted);
  Refresh(settings, state, actions);
}

// 字体一览…: the face chosen there becomes the choice exactly as 选择字体 (an installed face, in the style
// the gallery shows) or 字体文件… (a face of the player's font file) make it.
void GalleryCommand(BuildSettingsData& settings, WindowState& state, MainDialogActions& actions) {
  const std::optional<GalleryChoice> chosen = actions.ChooseFromGallery({state.choice, BeforeFile(state)});
  if (!chosen) return;
  if (!chosen->fontFile.empty()) {
    TakeFontFile(chosen->fontFile, settings, state, actions, chosen->faceIndex);
    return;
  }
  FontChoice choice;
  choice.faceName = chosen->family;
  choice.weight = chosen->bold ? 700 : 400;
  choice.italic = chosen->italic;
  TakeFaceChoice(&choice, settings, state, actions);
}

void SetWorkEnabled(bool enabled, const WindowState& state, MainDialogActions& actions) {
  for (const int id : kWorkCommands) {
    if (id != kRestoreButton) actions.SetControlEnabled(id, enabled);
  }
  actions.SetControlEnabled(kRestoreButton, enabled && CanRestore(state));
  actions.SetControlEnabled(kCancelSaveButton, !enabled);
}

void SaveCommand(WindowState& state, MainDialogActions& actions) {
  const ChoiceProblem problem = RequestForChoice(state.choice).problem;
  if (problem == ChoiceProblem::kNoFace || problem == ChoiceProblem::kFaceName) {
    Ask(Words(W::kChooseFaceFirst), MB_OK);
    return;
  }
  const std::optional<GameFolderState> inside = InspectGameFolder(state.choice.gameFolder);
  if (inside && inside->state == FolderState::kChanged) {
    OfferUpdate(*inside, state, actions);
    return;
  }
  StartSave(SaveRequest(state), state, actions);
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
  return WindowText(W::kCancelled, {{"file", VisiblePath(FontFilePathIn(SaveDirectory(state)))}});
}

// ---- The game folder found for the player ----

void StartGameSearch(WindowState& state, MainDialogActions& actions) {
  if (state.searchingGame) return;
  state.searchingGame = true;
  actions.SetControlEnabled(kGameFolderButton, false);
  actions.SetControlText(kFolderLine, FolderLineText(state).c_str());
  actions.StartGameSearch();
}

// Where the player looks when the search found nothing.
std::string NoGameFoundText() {
  const std::string common = std::string("steamapps") + kPathSeparator + "common";
#ifdef _WIN32
  const std::string elsewhere = Words(W::kOrProgramFiles);
#else
  const std::string elsewhere;
#endif
  return WindowText(W::kNoGameFound, {{"common", common}, {"elsewhere", elsewhere}});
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
      SaveCommand(state, actions);
      return 0;
    case kFontFileButton:
      ChooseFontFile(settings, state, actions);
      return 0;
    case kFaceGalleryButton:
      GalleryCommand(settings, state, actions);
      return 0;
    case kGameFolderButton:
      if (state.choice.gameFolder.empty()) {
        StartGameSearch(state, actions);
      } else {
        ChooseGameFolder(settings, state, actions);
      }
      return 0;
    case kRestoreButton:
      RestoreCommand(state, actions);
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

}  // namespace

void RouteGameSearchFinished(const GameSearchResult& result, BuildSettingsData& settings, WindowState& state,
                             MainDialogActions& actions) {
  state.searchingGame = false;
  actions.SetControlEnabled(kGameFolderButton, !state.saving);
  ShowState(state, actions);
  std::string start = result.likelyParent;
  // A search its entry limit ended found only what it reached: the game may be elsewhere.
  if (result.cutShort) {
    const std::string entries = std::to_string(result.entriesVisited);
    ShowNotice(WindowText(result.folders.empty() ? W::kGameSearchCutShortNoneFound : W::kGameSearchCutShort,
                          {{"entries", entries}}));
  }
  if (result.folders.size() == 1) {
    const std::string& found = result.folders.front();
    if (Ask(WindowText(W::kFoundGameFolder, {{"folder", VisiblePath(found)}}), MB_YESNO | MB_ICONQUESTION) == IDYES) {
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
  } else if (!result.cutShort) {
    ShowNotice(NoGameFoundText());
  }
  const std::optional<std::string> folder = actions.ChooseGameFolder(start);
  if (folder && !folder->empty()) TakeGameFolder(*folder, settings, state, actions);
}

std::string MainDialogActions::FaceNameForWindow(const std::string& faceUtf8) {
  return ShownInstalledFace(faceUtf8);
}

std::string ChoiceLineText(const WindowState& state, MainDialogActions& actions) {
  const BuildChoice& choice = state.choice;
  std::string line = Words(W::kChoiceLine);
  if (choice.face.empty() && state.fontFileUnusable.empty()) {
    line += Words(W::kNoFaceChosen);
  } else {
    if (!state.faceNotInstalled.empty()) {
      line += WindowText(W::kFaceNotInstalled, {{"face", VisibleText(state.faceNotInstalled)}});
    } else if (!choice.face.empty()) {
      line += !choice.fontFile.empty() ? VisibleText(choice.face) : actions.FaceNameForWindow(choice.face);
    }
    line += ' ';
    line += StyleWords(choice.bold, choice.italic, Wording::kChinese);
    if (state.lackingCharacters != 0 && state.faceNotInstalled.empty() && state.fontFileUnusable.empty())
      line += WindowText(W::kLackingInChoiceLine, {{"count", std::to_string(state.lackingCharacters)}});
    if (!state.fontFileUnusable.empty()) {
      line += WindowText(W::kFontFileUnusable, {{"path", VisiblePath(state.fontFileUnusable)}});
    } else if (!choice.fontFile.empty()) {
      line += WindowText(W::kFromFontFile, {{"path", VisiblePath(choice.fontFile)}});
      // The player counts from 1; a single font's one face needs no number.
      if (choice.faceIndex > 0 || IsCollectionFileName(choice.fontFile)) {
        line += WindowText(W::kFaceNumber, {{"number", std::to_string(choice.faceIndex + 1)}});
      }
    }
  }
  const std::string adjusted = ChangedTablesWords(choice.tables);
  if (!adjusted.empty()) line += WindowText(W::kAdjusted, {{"tables", adjusted}});
  if (!choice.fallback.empty()) line += WindowText(W::kFallbackFace, {{"face", VisibleText(choice.fallback)}});
  return line;
}

std::string FolderLineText(const WindowState& state) {
  if (state.searchingGame) return Words(W::kSearchingGame);
  const std::optional<GameFolderState> inside = InspectGameFolder(state.choice.gameFolder);
  const std::string folder = WindowText(W::kGameFolder, {{"folder", VisiblePath(state.choice.gameFolder)}});
  std::string line;
  if (!inside) {
    line = WindowText(W::kNoGameFolder, {{"folder", VisiblePath(SaveDirectory(state))}});
  } else {
    switch (inside->state) {
      case FolderState::kUnreadable: {
        const uint32_t error = inside->failure->systemError;
        line = folder + (error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY
                             ? std::string(Words(W::kFolderGone))
                             : WindowText(W::kFolderUnreadable,
                                          {{"reason", DescribeFailureIn(*inside->failure, Wording::kChinese)}}));
        break;
      }
      case FolderState::kNotUsable:
        line = folder + WindowText(W::kFolderNotUsable,
                                   {{"reason", DescribeFailureIn(*inside->failure, Wording::kChinese)}});
        break;
      case FolderState::kOriginal:
        line = folder + Words(inside->originalHash.empty() ? W::kFolderOriginalNotKept : W::kFolderOriginalKept);
        break;
      case FolderState::kInstalled:
        line = folder + (inside->installedAsRecorded
                             ? WindowText(W::kFolderInstalledWith,
                                          {{"choice", RecordedChoiceWords(inside->record->choice)}})
                             : std::string(Words(W::kFolderInstalled)));
        break;
      case FolderState::kChanged:
        line = folder + Words(W::kFolderChanged);
        break;
      case FolderState::kGameFileMissing:
        line = folder + Words(W::kFolderGameFileMissing);
        break;
    }
  }
  if (!state.settingsProblem.empty()) line += "\r\n" + state.settingsProblem;
  return line;
}

DroppedFile RouteDroppedFile(const std::string& path, BuildSettingsData& settings, WindowState& state,
                             MainDialogActions& actions) {
  if (state.saving) return DroppedFile::kRefused;  // the running save decides nothing new
  const std::string visiblePath = VisiblePath(path);
  if (path.size() > kMaxPathBytes) {
    ShowNotice(WindowText(W::kPathTooLong, {{"path", visiblePath}}));
    return DroppedFile::kRefused;
  }
  if (LooksLikeGameFontFile(path)) {
    if (const std::optional<BuildFailure> failure = CheckGameFontFile(path)) {
      ShowNotice(WindowText(W::kCannotBeBase,
                            {{"path", visiblePath}, {"reason", DescribeFailureIn(*failure, Wording::kChinese)}}));
      return DroppedFile::kRefused;
    }
    state.choice.base = path;
    Refresh(settings, state, actions);
    ShowNotice(WindowText(W::kBaseTaken, {{"path", visiblePath}}) +
               (state.choice.gameFolder.empty() ? "" : Words(W::kBaseBesideGameFolder)));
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
    case DialogMessage::Command: {
      const uint16_t command = static_cast<uint16_t>(wParam & 0xFFFF);
      const intptr_t handled = RunCommand(command, settings, state, actions);
      // The game may have changed the folder while a dialog or a question was open.
      if (IsWorkCommand(command)) ShowState(state, actions);
      return handled;
    }
    case DialogMessage::Activate:
      // Back from the game or a file manager, which may have changed the folder meanwhile.
      if ((wParam & 0xFFFF) != 0) ShowState(state, actions);
      return 0;
    case DialogMessage::Destroy:
      if (state.saving) actions.StopSave();
      actions.Quit(0);
      return 0;
  }
  return 0;
}

void RouteSaveFinished(const FontBuildReport& report, WindowState& state, MainDialogActions& actions) {
  state.saving = false;
  ForgetGameFolderHashes();
  SetWorkEnabled(true, state, actions);
  ShowState(state, actions);
  if (WasCancelled(report)) {
    ShowNotice(CancelledText(state));
    return;
  }
  const std::string text = SaveResultText(report, state);
  if (!report.succeeded) {
    Ask(text, MB_OK | MB_ICONERROR, W::kFailureCaption);
    return;
  }
  const std::string folder = SaveDirectory(state);
  if (Ask(text, MB_YESNO | MB_ICONINFORMATION, W::kCongratulationsCaption) == IDYES &&
      !actions.OpenFolder(folder))
    ShowNotice(WindowText(W::kFolderNotOpened, {{"folder", VisiblePath(folder)}}));
}

PreviewFont FirstPreviewFont() {
  PreviewFont font;
  font.faceName = kFirstPreviewFace;
  font.pixelHeight = kPreviewPixelHeight;
  font.weight = kPreviewWeight;
  font.antialiased = true;
  return font;
}

PreviewFont PreviewFontFor(const FontChoice& choice, std::string faceUtf8) {
  // What a glyph table can hold: the face, bold and italic. Size, underline, strike-out and colour
  // cannot live in it, so the preview does not show them either.
  PreviewFont font = FirstPreviewFont();
  font.faceName = std::move(faceUtf8);
  font.weight = IsBoldWeight(choice.weight) ? choice.weight : kPreviewWeight;
  font.italic = choice.italic;
  return font;
}
