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

GameFolderState InspectGameFolder(const std::string& folder) {
  if (folder.empty()) return {};
  DWORD whyGone = ERROR_PATH_NOT_FOUND;
  const PathKind kind = KindOfTarget(folder.c_str(), nullptr, &whyGone);
  if (kind == PathKind::kMissing && whyGone == ERROR_ACCESS_DENIED) {
    return {GameFolderKind::kNoGameFont,
            DescribeFailureGbk(
                {.kind = FailureKind::kDirectoryUnusable, .subject = folder, .systemError = whyGone})};
  }
  if (kind != PathKind::kDirectory) return {GameFolderKind::kGone};
  if (KindOfPath(OriginalFilePathIn(folder).c_str()) == PathKind::kRegular)
    return {GameFolderKind::kInstalled};
  const std::string fontFile = FontFilePathIn(folder);
  DWORD whyMissing = ERROR_FILE_NOT_FOUND;
  if (KindOfPath(fontFile.c_str(), nullptr, &whyMissing) == PathKind::kMissing) {
    // A folder the player may not look into may well hold the file: say why it cannot be seen.
    if (whyMissing != ERROR_FILE_NOT_FOUND && whyMissing != ERROR_PATH_NOT_FOUND) {
      return {GameFolderKind::kNoGameFont,
              DescribeFailureGbk(
                  {.kind = FailureKind::kReadFailed, .subject = fontFile, .systemError = whyMissing})};
    }
    return {GameFolderKind::kNoGameFont, Utf8ToGbk("这里没有 F_FONTJ.vlm")};
  }
  if (const std::optional<BuildFailure> failure = CheckGameFontFile(fontFile)) {
    return {GameFolderKind::kNoGameFont, DescribeFailureGbk(*failure)};
  }
  if (MadeFromCarriedFontFile(fontFile)) {
    return {GameFolderKind::kNoGameFont,
            Utf8ToGbk("F_FONTJ.vlm 是本工具做的，不是游戏的原版，原版也没有保留")};
  }
  return {GameFolderKind::kOriginal};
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
  }
  text += Utf8ToGbk("\r\n\r\n要打开这个文件夹吗？");
  return text;
}
