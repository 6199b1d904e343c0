/*
 * Passes HOME, or an empty string when it is unset, to SteamRootsUnderHome.
 */
#include "platform/GameSearchPlaces.h"

#include <cstdlib>

GameSearchPlaces GameSearchPlacesOfThisSystem() {
  const char* home = std::getenv("HOME");
  GameSearchPlaces places;
  places.steamRoots = SteamRootsUnderHome(home != nullptr ? home : "");
  return places;
}
