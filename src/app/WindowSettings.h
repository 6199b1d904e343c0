// What the window remembers between runs: a plain UTF-8 INI file a player may read and edit, the choice
// in its [build] section in the choice's text form (fontbuild/ChoiceFile.h):
//
//   [build]
//   face=WenQuanYi Micro Hei
//   bold=false
//   size=20=22,64=60
//
// Lines outside [build] are passed over. The folder a save goes to without a game folder is not remembered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fontbuild/BuildChoice.h"
#include "fontbuild/ChoiceFile.h"
#include "fontbuild/SampleText.h"
#include "fontbuild/TableList.h"

// One glyph table's adjustment, in kGlyphTables order: 0 is the cell size and no shift.
using TableAdjustment = TableOptions;

// What a settings file holds: the choice, and the keys whose values were nonsense or are unknown.
using WindowSettings = ParsedChoice;

// The settings a text holds (the file's bytes, a byte-order mark allowed).
WindowSettings ParseWindowSettings(std::string_view text);

// The file's text: "[build]" and every key of the choice (FormatChoice, with what it leaves out).
std::string FormatWindowSettings(const WindowSettings& settings, std::vector<std::string>* leftOut = nullptr);


// Where the settings file lives, from the environment the view reads.
struct SettingsEnvironment {
  bool windows = false;
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME; used only when absolute
  std::string home;           // $HOME
  std::string appData;        // %APPDATA%, UTF-8
};
// Linux: $XDG_CONFIG_HOME/velmora-fonttool/settings.ini (else ~/.config/…); Windows: under %APPDATA% in
// velmora-fonttool, settings.ini; empty when the environment names no such place (nothing is remembered).
std::string SettingsFilePath(const SettingsEnvironment& environment);
// The environment of this process.
SettingsEnvironment ProcessSettingsEnvironment();

// The text of a settings file as UTF-8: UTF-8 as it is (a byte-order mark allowed), UTF-16 with its
// byte-order mark (as Notepad saves "Unicode") decoded. False for UTF-16 that does not decode.
bool SettingsTextAsUtf8(std::string_view bytes, std::string* text);

// The settings in the file at path (a link is read where it leads); the defaults when it is missing or
// unreadable, the reason then in *problem (UTF-8, the window's words; empty when the file is just missing).
// A folder, FIFO or device at path is never opened. *unreadable: a file is there that could not be taken
// (it could not be read, is over 1 MiB or is UTF-16 that does not decode): the next write keeps it aside.
WindowSettings ReadWindowSettings(const std::string& path, std::string* problem = nullptr,
                                  bool* unreadable = nullptr);
// Writes them whole (the folder made when missing) through ReplaceFileWith; a link at path is kept and the
// file it leads to replaced, in that file's folder. Only a regular file or nothing is replaced: false
// otherwise, or when it could not be written, with the reason in *error (UTF-8, the window's words).
// keepAside: the file there is first renamed to UnreadableSettingsPath of itself (replacing an older one),
// so that the player's own text is never lost; nothing is written when that fails.
bool WriteWindowSettings(const std::string& path, const WindowSettings& settings, std::string* error,
                         bool keepAside = false);
// Where an unreadable settings file is kept: beside it, with ".unreadable" added to its name.
std::string UnreadableSettingsPath(const std::string& path);
