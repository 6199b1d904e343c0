// What a game folder holds, decided in one place from its files and the tool's record beside them. The
// command line (--status, --install, --restore) and the window read the same answer. Nothing in the
// folder is followed through a link.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/InstallRecord.h"

enum class FolderState {
  kOriginal,         // F_FONTJ.vlm is the game's own: nothing kept yet, or equal to the kept original
  kInstalled,        // F_FONTJ.vlm is a build of this tool's: the recorded one, or one told by its cells
  kChanged,          // F_FONTJ.vlm is neither a build of this tool's nor the original: most likely a game update
  kGameFileMissing,  // no F_FONTJ.vlm, a valid original kept
  kNotUsable,        // `failure` says why; nothing is restored from here
  kUnreadable,       // the folder is no folder or cannot be read: `failure` says why
};

struct GameFolderState {
  FolderState state = FolderState::kUnreadable;
  std::optional<BuildFailure> failure;         // why kNotUsable or kUnreadable
  // The tool's record, when one of ours is there, with a step it had under way settled: a game update
  // taken as far as the original reads as done, one cut short before as not begun.
  std::optional<InstallRecord> record;
  // kInstalled: F_FONTJ.vlm is the build the record names, so the record's choice is the one that made it.
  // False for a build the record does not name (made before records, cut short before the record caught
  // up, or put there without an install).
  bool installedAsRecorded = false;
  std::optional<BuildFailure> recordInTheWay;  // a file at the record's name that is not ours
  // kChanged: why the current F_FONTJ.vlm could not become the new original (not a game font file, made
  // by this tool); nothing when it could.
  std::optional<BuildFailure> changedFileRefused;
  std::string originalHash;  // of F_FONTJ.vlm.orig, when it was needed
  std::string fontHash;      // of F_FONTJ.vlm, when it was needed
};

// Fingerprints of files by path, kept while the file's size and time of change stay the same: the
// window asks for the state at every refresh and must not read 20 MB each time.
class FileHashCache {
 public:
  std::optional<std::string> Hash(const std::string& path, uint64_t size, int64_t changed);
  // Whether the file of one hash is this tool's build of the original of the other: asked only of a
  // changed file, and kept, since telling it reads both files whole.
  bool BuiltFromOriginal(const std::string& fontFile, const std::string& fontHash, const std::string& original,
                         const std::string& originalHash);
  void Clear() {
    entries_.clear();
    builds_.clear();
  }

 private:
  struct Entry {
    uint64_t size;
    int64_t changed;
    std::string hash;
  };
  std::map<std::string, Entry> entries_;
  std::map<std::pair<std::string, std::string>, bool> builds_;
};

// The folder's state. With a cache, files unchanged since an earlier call are not read again.
GameFolderState DecideGameFolder(const std::string& folder, FileHashCache* cache = nullptr);

// The kept earlier original's path: the original a game update replaced, kept once.
std::string PreviousOriginalPathIn(const std::string& directory);
