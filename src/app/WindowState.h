// What the window holds: the player's choice (the one value the window reads; the BuildSettings of the
// build's thin forms is only written from it), where the choices are remembered and whether a save is
// running.
#pragma once

#include <string>

#include "app/WindowSettings.h"
#include "fontbuild/BuildChoice.h"

// What the adjustment window changes: its part of the choice.
struct Adjustments {
  TableOptionsList tables = {};  // in kGlyphTables order
  std::string fallback;       // family name, UTF-8; empty: the platform's order
  std::string sample;         // UTF-8; empty: the three preview lines
  bool fallbackMatch = true;  // fallback faces matched to the face's ink box

  bool operator==(const Adjustments&) const = default;
};

inline Adjustments AdjustmentsOf(const BuildChoice& choice) {
  return {choice.tables, choice.fallback, choice.sample, choice.fallbackMatch};
}
inline void SetAdjustments(BuildChoice& choice, const Adjustments& adjustments) {
  choice.tables = adjustments.tables;
  choice.fallbackMatch = adjustments.fallbackMatch;
  choice.fallback = adjustments.fallback;
  choice.sample = adjustments.sample;
}

struct WindowState {
  std::string settingsPath;  // the settings file; empty: nothing is remembered
  std::string
      programDirectory;  // where a save goes without a game folder; empty: the window's build directory
  // What the player chose: face, style, font file, base, game folder (empty: none chosen), adjustments.
  BuildChoice choice;
  bool saving = false;  // a save runs; commands that start work are dropped meanwhile
  bool searchingGame = false;  // the game folder search runs; 游戏文件夹… waits for it

  // ---- Choices read back that no longer hold, shown as such ----
  std::string faceNotInstalled;  // UTF-8: the remembered face, no longer installed
  std::string fontFileUnusable;  // the remembered font file, gone or no longer a font
  // How many of the characters the build draws the chosen face lacks (the fallback faces draw them).
  size_t lackingCharacters = 0;
  std::string settingsProblem;  // UTF-8: why the settings could not be written, or which values were nonsense
  bool keepSettingsAside = false;  // the settings file could not be read: kept aside before the next write
};
