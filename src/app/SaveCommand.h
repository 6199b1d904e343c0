// The save command: the window's state turned into one build request, what a game folder holds, and what
// the player is told afterwards. Texts are GBK.
#pragma once

#include <string>

#include "app/BuildSettings.h"
#include "app/WindowState.h"
#include "fontbuild/FontBuild.h"

// The request for the window's choice: into the game folder as the command line's --install does (the first
// original kept, built from it) when one is chosen, else beside the program from the chosen base.
FontBuildRequest SaveRequest(const WindowState& state);

// Where the save writes: the game folder, else state.programDirectory, else the window's build directory
// (SetBuildDirectory).
std::string SaveDirectory(const WindowState& state);

// What a game folder holds, as the window shows it.
enum class GameFolderKind {
  kNone,        // no folder chosen
  kGone,        // not a folder (any more)
  kNoGameFont,  // no usable game font file: `reason` says why
  kOriginal,    // the game's own font file, nothing kept yet
  kInstalled,   // F_FONTJ.vlm.orig is kept beside F_FONTJ.vlm
};
struct GameFolderState {
  GameFolderKind kind = GameFolderKind::kNone;
  std::string reason = {};  // GBK, for kNoGameFont
};
GameFolderState InspectGameFolder(const std::string& folder);

// The result box: the success text, the full path of the file written and, into a game folder, where
// the original is kept, then the question whether to open the folder. Failures say what failed and why.
std::string SaveResultText(const FontBuildReport& report, const WindowState& state);
