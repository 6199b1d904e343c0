// The save command: the window's state turned into one build request, what a game folder holds, and what
// the player is told afterwards. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>

#include "app/BuildSettings.h"
#include "app/WindowState.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/GameFolderState.h"

// The request for the window's choice: into the game folder as the command line's --install does (the first
// original kept, built from it) when one is chosen, else beside the program from the chosen base.
FontBuildRequest SaveRequest(const WindowState& state);

// Where the save writes: the game folder, else state.programDirectory, else the window's build directory
// (SetBuildDirectory).
std::string SaveDirectory(const WindowState& state);

// What the chosen game folder holds, from the one decision (fontbuild/GameFolderState.h); nothing when no
// folder is chosen. Files are hashed once per size and time of change, so a refresh reads no 20 MB file.
std::optional<GameFolderState> InspectGameFolder(const std::string& folder);
// Forgets the hashes, after the window itself wrote in the folder.
void ForgetGameFolderHashes();

// The request that builds the recorded choice (the record's settings lines) again into the game folder,
// its current F_FONTJ.vlm taken as the new original: the window's offer after a game update. Nothing
// when the record names no face, or a font file that is no file of this machine (a network path, a
// device): the record is never trusted to open such a place (*fontFileRefused is then set).
std::optional<FontBuildRequest> RecordedRequest(const std::string& choiceLines, const std::string& folder,
                                                bool* fontFileRefused = nullptr);

// The result box (UTF-8): the success text, the full path of the file written (as the system holds it) and,
// into a game folder, where the original is kept, then the question whether to open the folder. Failures
// say what failed and why.
std::string SaveResultText(const FontBuildReport& report, const WindowState& state);
