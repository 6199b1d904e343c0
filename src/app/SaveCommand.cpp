#include "app/SaveCommand.h"

#include <algorithm>
#include <cstring>

#include "app/BuildDirectory.h"
#include "fontbuild/BuildChoice.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/Messages.h"
#include "platform/Paths.h"
#include "platform/TextCodes.h"
#include "platform/WorkDirectory.h"

namespace {

// A path as the result box shows it, in the box's GBK.
std::string PathInGbk(const std::string& path) {
  return Utf8ToGbk(PathForDisplay(path.c_str()));
}

}  // namespace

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

std::optional<FontBuildRequest> RecordedRequest(const std::string& choiceLines, const std::string& folder) {
  BuildChoice recorded = ParseWindowSettings("[build]\n" + choiceLines).choice;
  recorded.gameFolder = folder;
  ChoiceRequest chosen = RequestForChoice(recorded);
  if (chosen.problem == ChoiceProblem::kNoFace || chosen.problem == ChoiceProblem::kFaceName) return std::nullopt;
  chosen.request.takeChangedFile = true;
  return chosen.request;
}

std::string SaveResultText(const FontBuildReport& report, const WindowState& state) {
  const std::string& gameFolder = state.choice.gameFolder;
  const bool intoGame = !gameFolder.empty();
  if (!report.succeeded) {
    std::string text = Utf8ToGbk(messages::kBuildFailed);
    for (const BuildFailure& failure : report.failures) text += DescribeFailureGbk(failure) + "\r\n";
    text += Utf8ToGbk(messages::kPreviousFontKept);
    if (intoGame && KindOfPath(OriginalFilePathIn(gameFolder).c_str()) == PathKind::kRegular) {
      text +=
          Utf8ToGbk("\r\n游戏的原版仍保留在 ") + PathInGbk(OriginalFilePathIn(gameFolder)) + Utf8ToGbk("。");
    }
    return text;
  }
  // Beside the program the old words hold; in a game folder its second line would not.
  std::string text = intoGame ? Utf8ToGbk("个性字体制作成功！\r\n新字体已装入游戏文件夹。")
                              : Utf8ToGbk(messages::kBuildSucceeded);
  text += Utf8ToGbk("\r\n\r\n文件：") + PathInGbk(report.fontFilePath);
  if (intoGame) {
    text += Utf8ToGbk("\r\n游戏的原版保留为：") + PathInGbk(OriginalFilePathIn(gameFolder)) +
            Utf8ToGbk("\r\n（按“还原原版”可以把它放回。）");
    if (report.originalRenewed) {
      text += Utf8ToGbk("\r\n游戏更新后的 F_FONTJ.vlm 成了新的原版；以前的原版保留为：") +
              PathInGbk(PreviousOriginalPathIn(gameFolder));
    }
    if (report.recordFailure)
      text += Utf8ToGbk("\r\n注意：记录没能写下：") + DescribeFailureGbk(*report.recordFailure);
  }
  text += Utf8ToGbk("\r\n\r\n要打开这个文件夹吗？");
  return text;
}
