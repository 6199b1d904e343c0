/*
 * Turns the path helpers' verdicts into a BuildFailure carrying the details to report. The folder
 * check runs the name check first, so a path that fails both is reported for its refused name, not
 * for its length.
 */
#include "fontbuild/OutputPlaces.h"

#include "util/OutputPaths.h"

std::optional<BuildFailure> CheckBuildFolderPath(const std::string& directory) {
  if (std::optional<BuildFailure> failure = CheckOutputFilePath(directory)) return failure;
  if (const std::optional<FolderPathLimit> limit = BuildFolderTooLong(directory)) {
    return BuildFailure{.kind = FailureKind::kFolderTooLong,
                        .subject = directory,
                        .folderLimit = limit->characters,
                        .folderLimitChinese = limit->chineseCharacters};
  }
  return std::nullopt;
}

std::optional<BuildFailure> CheckOutputFilePath(const std::string& path) {
  std::string name = RefusedOutputName(path);
  if (name.empty()) return std::nullopt;
  return BuildFailure{.kind = FailureKind::kRefusedName, .subject = path, .refusedName = std::move(name)};
}
