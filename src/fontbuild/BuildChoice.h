// What the player chose for a build, as one value: the command line's options, the settings file's keys
// and the window all write into a BuildChoice, and RequestForChoice alone turns one into a build's request.
// Names, paths and the sample are UTF-8.
#pragma once

#include <string>

#include "fontbuild/FontBuild.h"

struct BuildChoice {
  // ---- The face and its style ----
  std::string face;  // family name; with a font file, the name the file gives its face (for the eyes only)
  bool bold = false;
  bool italic = false;
  std::string fontFile;  // a font file drawn from without installing it; empty: an installed face
  int faceIndex = 0;     // the face of a collection
  std::string fallback;  // family name: supplies what the face lacks; empty: the platform's order
  bool fallbackMatch = true;  // fallback faces drawn at the height and offset that match the face's ink box

  // ---- What the build starts from, and where its file goes ----
  std::string base;        // a game font file to start from (only read); empty: the carried one
  std::string gameFolder;  // install into the game's folder: its original kept once, every build from it
  std::string folder;      // without a game folder: where F_FONTJ.vlm goes (it must exist)
  // Without a game folder: a game's F_FONTJ.vlm found in `folder` is kept once as the original and the
  // builds start from it (the window's save beside the program); otherwise it is simply replaced.
  bool keepFoundOriginal = false;

  // ---- Per table, and the preview ----
  TableOptionsList tables = {};
  std::string sample;  // the player's own line in the built cells; empty: the preview's own lines

  bool operator==(const BuildChoice&) const = default;
};

// Why a choice cannot be built as it stands.
enum class ChoiceProblem {
  kNone,
  kNoFace,        // neither a face nor a font file
  kFaceName,      // the face's name has a character GBK lacks, or does not fit a build's name
  kFallbackName,  // the same for the fallback face
};

struct ChoiceRequest {
  FontBuildRequest request;  // whole, except that a name that cannot be converted is left empty
  ChoiceProblem problem = ChoiceProblem::kNone;  // the first one found, in the order above
};

// The request for a choice: the one place where the choice's names become the platform's (GBK) and are
// checked. A fallback that cannot be converted leaves the request's empty (the platform's order).
ChoiceRequest RequestForChoice(const BuildChoice& choice);
