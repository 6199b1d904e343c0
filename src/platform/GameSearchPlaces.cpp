/*
 * Builds the lists of folders to search for the game from the given strings alone; the disk is not
 * consulted, so a listed folder need not exist.
 */
#include "platform/GameSearchPlaces.h"

std::vector<std::string> SteamRootsUnderHome(const std::string& home) {
  // An empty home would otherwise break the back() call below.
  if (home.empty()) return {};
  const std::string base = home.back() == '/' ? home : home + "/";
  return {base + ".steam/steam", base + ".local/share/Steam",
          base + ".var/app/com.valvesoftware.Steam/.local/share/Steam", base + "snap/steam/common/.local/share/Steam"};
}

GameSearchPlaces WindowsGameSearchPlaces(const std::vector<std::string>& steamFolders,
                                         const std::vector<std::string>& driveRoots,
                                         const std::vector<std::string>& programFolders) {
  GameSearchPlaces places;
  places.steamRoots = steamFolders;
  for (const std::string& root : driveRoots) {
    if (root.empty()) continue;
    const char last = root.back();
    // Both "D:" and "D:\" give "D:\SteamLibrary", without a doubled separator.
    places.libraries.push_back(root + (last == '\\' || last == '/' ? "" : "\\") + "SteamLibrary");
  }
  places.installFolders = programFolders;
  return places;
}
