#include "app/SaveCommand.h"

#include <algorithm>
#include <cstring>

#include "app/BuildDirectory.h"
#include "app/WindowWords.h"
#include "fontbuild/BuildChoice.h"
#include "fontbuild/ChoiceFile.h"
#include "fontbuild/GameFolder.h"
#include "platform/Paths.h"
#include "platform/WorkDirectory.h"
#include "util/VisibleText.h"

std::string SaveDirectory(const WindowState& state) {
  if (!state.choice.gameFolder.empty()) return state.choice.gameFolder;
  if (!state.programDirectory.empty()) return state.programDirectory;
  std::string directory;
  WindowBuildDirectory(&directory);
  return directory;
}

FontBuildRequest SaveRequest(const WindowState& state) {
  BuildChoice choice = state.choice;
  if (choice.gameFolder.empty()) {
    // Beside the program, from the chosen base; a game's own F_FONTJ.vlm found there is kept once.
    choice.folder = SaveDirectory(state);
    choice.keepFoundOriginal = true;
  } else {
    choice.base.clear();  // as --install: the folder's first original is kept and every build starts from it
  }
  return RequestForChoice(choice).request;
}

namespace {

FileHashCache& WindowHashCache() {
  static FileHashCache cache;
  return cache;
}

}  // namespace

std::optional<GameFolderState> InspectGameFolder(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  return DecideGameFolder(folder, &WindowHashCache());
}

void ForgetGameFolderHashes() {
  WindowHashCache().Clear();
}

std::optional<FontBuildRequest> RecordedRequest(const std::string& choiceLines, const std::string& folder,
                                                bool* fontFileRefused) {
  BuildChoice recorded = ParseChoice(choiceLines).choice;
  recorded.gameFolder = folder;
  // A missing file is let through: the build then says it is missing.
  bool notLocal = false;
  if (!recorded.fontFile.empty()) {
    notLocal = IsNetworkOrDevicePath(recorded.fontFile);
    if (!notLocal) {
      const PathKind kind = KindOfTarget(recorded.fontFile.c_str());
      notLocal = kind != PathKind::kRegular && kind != PathKind::kMissing;
    }
  }
  if (fontFileRefused != nullptr) *fontFileRefused = notLocal;
  if (notLocal) return std::nullopt;
  ChoiceRequest chosen = RequestForChoice(recorded);
  if (chosen.problem == ChoiceProblem::kNoFace || chosen.problem == ChoiceProblem::kFaceName) return std::nullopt;
  chosen.request.takeChangedFile = true;
  return chosen.request;
}

std::string SaveResultText(const FontBuildReport& report, const WindowState& state) {
  using W = WindowWord;
  const std::string& gameFolder = state.choice.gameFolder;
  const bool intoGame = !gameFolder.empty();
  if (!report.succeeded) {
    std::string text = Words(W::kBuildFailed);
    for (const BuildFailure& failure : report.failures) text += DescribeFailureIn(failure, Wording::kChinese) + "\r\n";
    text += Words(W::kPreviousFontKept);
    if (intoGame && KindOfPath(OriginalFilePathIn(gameFolder).c_str()) == PathKind::kRegular)
      text += WindowText(W::kOriginalStillKept, {{"path", VisiblePath(OriginalFilePathIn(gameFolder))}});
    return text;
  }
  // Beside the program the success box says the font is in the tool's folder; into a game folder that
  // second line would not be true, so the box says the font was installed there.
  std::string text = Words(intoGame ? W::kInstalledIntoGame : W::kBuildSucceeded);
  text += WindowText(W::kResultFile, {{"path", VisiblePath(report.fontFilePath)}});
  if (intoGame) {
    text += WindowText(W::kResultOriginalKept, {{"path", VisiblePath(OriginalFilePathIn(gameFolder))}});
    if (report.originalRenewed)
      text += WindowText(W::kResultOriginalRenewed, {{"path", VisiblePath(PreviousOriginalPathIn(gameFolder))}});
    if (report.recordFailure) {
      text += WindowText(W::kResultRecordNotWritten,
                         {{"reason", DescribeFailureIn(*report.recordFailure, Wording::kChinese)}});
    }
  }
  text += Words(W::kOpenFolderQuestion);
  return text;
}
