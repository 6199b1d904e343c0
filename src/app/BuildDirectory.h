// Where the window's thin forms of the build work: beside the program, as a player expects of a tool kept
// next to the game, unless a test or a caller names another directory.
#pragma once

#include <string>

// The directory the window's forms build in: by default the executable's own. An empty or null
// directory restores the default. False when the directory is too long.
bool SetBuildDirectory(const char* directory);
// That directory, without a trailing separator. False when the executable's path is unusable.
bool WindowBuildDirectory(std::string* directory);
// Puts that directory, a separator and fileName into out (260 bytes). False when it does not fit.
bool BuildFilePath(char* out, const char* fileName);
