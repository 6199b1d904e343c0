// Where this system keeps its games, for the game folder search (fontbuild/GameSearch.h).
#pragma once

#include <string>
#include <vector>

#include "fontbuild/GameSearch.h"

// The places on this system. Linux: the Steam installs under the home folder (the native one, its
// ~/.steam/steam link, Flatpak's and Snap's). Windows: the Steam folders the registry names (only read),
// Program Files, Program Files (x86) and each local drive's SteamLibrary.
GameSearchPlaces GameSearchPlacesOfThisSystem();

// The Steam installs under a home folder (UTF-8), the Linux part of the above.
std::vector<std::string> SteamRootsUnderHome(const std::string& home);

// The Windows places from what the system told: the Steam folders from the registry, the drives'
// roots ("C:\") and the program folders.
GameSearchPlaces WindowsGameSearchPlaces(const std::vector<std::string>& steamFolders,
                                         const std::vector<std::string>& driveRoots,
                                         const std::vector<std::string>& programFolders);
