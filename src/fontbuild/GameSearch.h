// Finding the game's folder for the player: the folders that hold a game font file in the Steam
// libraries and the usual install folders. It only reads: nothing is written, a link is followed only
// where it stays inside the library or folder being searched, and every read is bounded, so a
// broken or hostile layout (a link loop, a huge or malformed libraryfolders.vdf) ends the search early
// rather than hanging it.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Directory entries one search looks at by default: a whole Program Files to four levels is well under it.
inline constexpr size_t kMaxGameSearchEntries = 400000;

// Where to look (UTF-8 paths). Missing folders are passed over.
struct GameSearchPlaces {
  // Steam installs: each is a library itself, and its steamapps/libraryfolders.vdf lists the others.
  std::vector<std::string> steamRoots;
  // Further libraries (a drive's SteamLibrary), searched like the listed ones.
  std::vector<std::string> libraries;
  // Folders whose every subfolder is searched like a game under steamapps/common (Program Files).
  std::vector<std::string> installFolders;
  // Directory entries the search looks at, all places together, before it ends with what it found.
  size_t maxEntries = kMaxGameSearchEntries;
};

// How far a game font file may lie below a game's own folder.
inline constexpr int kGameSearchDepth = 3;
// What is read of a libraryfolders.vdf (real ones hold a few kilobytes) and how many libraries it names.
inline constexpr size_t kMaxLibraryFoldersBytes = 1 << 20;
inline constexpr size_t kMaxListedLibraries = 64;

// The library folders a libraryfolders.vdf names ("path" values; the older form's numbered values),
// in its order, unescaped. Tolerant: text that is not the format yields what could be read, or nothing.
std::vector<std::string> ParseLibraryFolders(std::string_view text);

// Whether the file at path is a game font file: the name's file of the game's size and code count.
bool IsGameFontFile(const std::string& path);

// The folders holding a game font file (F_FONTJ.vlm), each once, in the order of the places: every
// library's steamapps/common/* game and every install folder's subfolder, to kGameSearchDepth levels
// below it. stop, when set, ends the search early with what was found so far.
std::vector<std::string> FindGameFolders(const GameSearchPlaces& places,
                                         const std::atomic<bool>* stop = nullptr);

// What a search found, with where a folder dialog should open when nothing is taken.
struct GameSearchResult {
  std::vector<std::string> folders;  // FindGameFolders'
  std::string likelyParent;          // LikelyGameParent's
  // The entry limit ended the search before every place was looked through: folders holds what was found
  // until then, and the game may be in a folder it never reached.
  bool cutShort = false;
  size_t entriesVisited = 0;
};
GameSearchResult SearchForGame(const GameSearchPlaces& places, const std::atomic<bool>* stop = nullptr);

// The folder a folder dialog should open in when nothing was found: the first Steam library's
// steamapps/common that exists, else the first install folder that exists; empty: none.
std::string LikelyGameParent(const GameSearchPlaces& places);
