/*
 * Turns a BuildChoice into a build's request in one pass, with no state kept between calls. A name
 * that fails to convert does not end the pass: its field is left empty, the problem is noted and
 * the rest is still filled in, so a caller must look at the problem before using the request.
 */
#include "fontbuild/BuildChoice.h"

#include "fontbuild/ChoiceFile.h"

ChoiceRequest RequestForChoice(const BuildChoice& choice) {
  ChoiceRequest result;
  FontBuildRequest& request = result.request;
  // The first problem stays. The face is checked before the fallback, so with both names unusable
  // the result is kFaceName.
  const auto note = [&](ChoiceProblem problem) {
    if (result.problem == ChoiceProblem::kNone) result.problem = problem;
  };

  const std::optional<std::string> face = FaceNameForBuild(choice.face);
  // A font file names its own face when the build reads it; the choice's name is then only shown.
  if (choice.fontFile.empty()) {
    if (choice.face.empty())
      note(ChoiceProblem::kNoFace);
    else if (!face)
      note(ChoiceProblem::kFaceName);
  }
  request.faceName = face.value_or(std::string());
  request.bold = choice.bold;
  request.italic = choice.italic;
  request.fontFile = choice.fontFile;
  request.faceIndex = choice.faceIndex;
  if (!choice.fallback.empty()) {
    const std::optional<std::string> fallback = FaceNameForBuild(choice.fallback);
    if (!fallback) note(ChoiceProblem::kFallbackName);
    request.fallbackFace = fallback.value_or(std::string());
  }

  request.fallbackMatch = choice.fallbackMatch;

  request.baseFontFile = choice.base;
  // A game folder outranks folder and keepFoundOriginal.
  if (!choice.gameFolder.empty()) {
    request.directory = choice.gameFolder;
    request.original = FontBuildRequest::Original::kRequire;
  } else {
    request.directory = choice.folder;
    request.original = choice.keepFoundOriginal ? FontBuildRequest::Original::kKeepIfThere
                                                : FontBuildRequest::Original::kIgnore;
  }
  request.tables = choice.tables;
  request.choiceText = FormatChoice(choice, ChoiceKeys::kBuild);
  return result;
}
