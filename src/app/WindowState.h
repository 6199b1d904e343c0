// What the window holds beyond the BuildSettings it shares with the build's thin forms: the game folder, the
// adjustments, the sample, where the choices are remembered and whether a save is running.
#pragma once

#include <string>

#include "app/WindowSettings.h"

// What the adjustment window changes.
struct Adjustments {
  TableOptionsList tables = {};  // in kGlyphTables order
  std::string fallback;       // family name, UTF-8; empty: the platform's order
  std::string sample;         // UTF-8; empty: the three preview lines

  bool operator==(const Adjustments&) const = default;
};

struct WindowState {
  std::string settingsPath;  // the settings file; empty: nothing is remembered
  std::string
      programDirectory;    // where a save goes without a game folder; empty: the window's build directory
  std::string gameFolder;  // empty: none chosen
  Adjustments adjustments;
  bool saving = false;  // a save runs; commands that start work are dropped meanwhile
  bool searchingGame = false;  // the game folder search runs; 游戏文件夹… waits for it

  // ---- Choices read back that no longer hold, shown as such ----
  std::string faceNotInstalled;  // UTF-8: the remembered face, no longer installed
  std::string fontFileUnusable;  // the remembered font file, gone or no longer a font
  std::string settingsProblem;  // UTF-8: why the settings could not be written, or which values were nonsense
};
