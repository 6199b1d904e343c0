// What a path the tool writes to must be, beyond existing: names the system would take for something
// else, and folders too long for the working files a build makes inside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether Windows takes a name (one part of a path) for something other than the file it spells: a
// device (CON, PRN, AUX, NUL, COM1–COM9, LPT1–LPT9, CONIN$, CONOUT$; in any case, with any extension)
// or, ending in a blank or a dot, a file whose name lacks them.
bool IsWindowsDeviceName(std::string_view name);
bool EndsInBlankOrDot(std::string_view name);

// The first part of path that the system this program runs on would not write under that name: on
// Windows a device name or a name ending in a blank or dot. Elsewhere such names are ordinary and
// nothing is refused. Empty when there is none. "." and ".." and a drive ("C:") are not names.
std::string RefusedOutputName(const std::string& path);

// How long a folder's path may be for a build to work in it: every path the build makes inside its
// private working folder must fit. The dictionary the maps are loaded into holds a path of at most
// 259 bytes (FilePath); on Windows each file the build makes must also stay within the system's
// 259 UTF-16 units (MAX_PATH without the terminator).
struct FolderPathLimit {
  uint32_t characters = 0;         // letters, digits, …: one byte and one unit each
  uint32_t chineseCharacters = 0;  // when every character is Chinese (three bytes, one unit)
};
// The limit when `directory` exceeds it, nothing when a build fits there.
std::optional<FolderPathLimit> BuildFolderTooLong(const std::string& directory);
