#include "app/SaveCommand.h"

#include <algorithm>
#include <cstring>

#include "app/BuildDirectory.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/Messages.h"
#include "platform/Paths.h"
#include "platform/TextCodes.h"
#include "platform/WorkDirectory.h"

namespace {

std::string Bounded(const char* field, size_t capacity) {
  return std::string(field, strnlen(field, capacity));
}

std::string Shown(const std::string& path) {
  return Utf8ToGbk(PathForDisplay(path.c_str()));
}

}  // namespace

std::string SaveDirectory(const WindowState& state) {
  if (!state.gameFolder.empty()) return state.gameFolder;
  if (!state.programDirectory.empty()) return state.programDirectory;
  std::string directory;
  WindowBuildDirectory(&directory);
  return directory;
}

FontBuildRequest SaveRequest(const BuildSettingsData& settings, const WindowState& state) {
  FontBuildRequest request;
  request.faceName = Bounded(settings.FaceName, sizeof settings.FaceName);
  request.bold = IsBoldWeight(settings.Weight);
  request.italic = settings.Italic != 0;
  request.fontFile = Bounded(settings.FontFile, sizeof settings.FontFile);
  request.faceIndex = settings.FontFileIndex;
  request.fallbackFace = FaceNameForBuild(state.adjustments.fallback).value_or(std::string());
  request.tables = state.adjustments.tables;
  if (!state.gameFolder.empty()) {
    // As --install: the folder's first original is kept and every build starts from it.
    request.directory = state.gameFolder;
    request.original = FontBuildRequest::Original::kRequire;
  } else {
    request.directory = SaveDirectory(state);
    request.baseFontFile = Bounded(settings.BaseFontFile, sizeof settings.BaseFontFile);
    request.original = FontBuildRequest::Original::kKeepIfThere;
  }
  return request;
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
  const WindowSettings recorded = ParseWindowSettings("[build]\n" + choiceLines);
  FontBuildRequest request;
  request.faceName = FaceNameForBuild(recorded.face).value_or(std::string());
  if (request.faceName.empty() && recorded.fontFile.empty()) return std::nullopt;
  request.bold = recorded.bold;
  request.italic = recorded.italic;
  request.fontFile = recorded.fontFile;
  request.faceIndex = recorded.faceIndex;
  request.fallbackFace = FaceNameForBuild(recorded.fallback).value_or(std::string());
  request.tables = recorded.tables;
  request.directory = folder;
  request.original = FontBuildRequest::Original::kRequire;
  request.takeChangedFile = true;
  return request;
}

std::string SaveResultText(const FontBuildReport& report, const WindowState& state) {
  const bool intoGame = !state.gameFolder.empty();
  if (!report.succeeded) {
    std::string text = messages::kBuildFailed;
    for (const BuildFailure& failure : report.failures) text += DescribeFailureGbk(failure) + "\r\n";
    text += messages::kPreviousFontKept;
    if (intoGame && KindOfPath(OriginalFilePathIn(state.gameFolder).c_str()) == PathKind::kRegular) {
      text += Utf8ToGbk("\r\n游戏的原版仍保留在 ") + Shown(OriginalFilePathIn(state.gameFolder)) +
              Utf8ToGbk("。");
    }
    return text;
  }
  // Beside the program the old words hold; in a game folder its second line would not.
  std::string text = intoGame ? Utf8ToGbk("个性字体制作成功！\r\n新字体已装入游戏文件夹。")
                              : std::string(messages::kBuildSucceeded);
  text += Utf8ToGbk("\r\n\r\n文件：") + Shown(report.fontFilePath);
  if (intoGame) {
    text += Utf8ToGbk("\r\n游戏的原版保留为：") + Shown(OriginalFilePathIn(state.gameFolder)) +
            Utf8ToGbk("\r\n（按“还原原版”可以把它放回。）");
    if (report.originalRenewed) {
      text += Utf8ToGbk("\r\n游戏更新后的 F_FONTJ.vlm 成了新的原版；以前的原版保留为：") +
              Shown(PreviousOriginalPathIn(state.gameFolder));
    }
    if (report.recordFailure)
      text += Utf8ToGbk("\r\n注意：记录没能写下：") + DescribeFailureGbk(*report.recordFailure);
  }
  text += Utf8ToGbk("\r\n\r\n要打开这个文件夹吗？");
  return text;
}
