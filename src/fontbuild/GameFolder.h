// The game's own font file in its folder: kept once as F_FONTJ.vlm.orig before the tool first replaces
// it, every later build starting from that original, and the way back to it.
#pragma once

#include <optional>
#include <string>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/InstallRecord.h"

// The original's name beside F_FONTJ.vlm.
std::string OriginalFilePathIn(const std::string& directory);

// Whether a game font file was made from the font file the program carries (its half-width cells are
// the carried ones): such a file is no original of the game's, since the carried file is the way back.
bool MadeFromCarriedFontFile(const std::string& fontFile);

// Whether a game font file is this tool's build of original: the two differ at most in the cells a build
// redraws (the code slots the carried maps give a character), the code table, the half-width cells and
// every other cell being the original's. A file that is no game font file is neither.
bool BuiltFromOriginal(const std::string& fontFile, const std::string& original);

// What an install into a folder starts from, once the folder's state (GameFolderState.h) allows it.
struct InstallStart {
  std::string base;           // the kept original the build starts from; empty: the request's own base
  InstallRecord record;       // the record written once the build is in place; for a folder with a base
  bool originalKept = false;  // F_FONTJ.vlm was kept as the original just now
  bool originalRenewed =
      false;  // a changed F_FONTJ.vlm became the original, the earlier one kept as .previous
};

// How an install treats the folder.
struct InstallPolicy {
  bool requireGameFolder =
      true;  // false: a folder without a game font file is built in from the request's base
  bool takeChangedFile = false;  // a changed F_FONTJ.vlm becomes the new original; false: refused
};

// Makes the folder ready for an install: keeps the game's F_FONTJ.vlm as the original the first time,
// or (a changed folder, when the policy allows) takes the current file as the new original and keeps the
// earlier one as F_FONTJ.vlm.orig.previous. Refuses, before anything is written, a folder that is not
// usable or a file of the user's at the record's or the .previous name.
std::optional<BuildFailure> PrepareInstall(const std::string& directory, const InstallPolicy& policy,
                                           InstallStart* start);

// Before the install replaces F_FONTJ.vlm: the record names the build about to take its place (its hash
// and choice) beside the one in place, so that a run cut short on either side of the replacement reads as
// installed. A record that cannot be written stops the install here, before anything is replaced.
std::optional<BuildFailure> JournalInstall(const std::string& directory, InstallStart& start,
                                           const std::string& pendingHash, const std::string& choice);

// After the install replaced F_FONTJ.vlm: the record names the file installed and the choice, and no
// step under way. A failure here changes nothing of what the folder reads as.
std::optional<BuildFailure> RecordInstall(const std::string& directory, InstallStart& start);

// Puts the original kept in directory back in place of F_FONTJ.vlm, all or nothing; the original stays.
// A folder already holding the original is left as it is (*alreadyOriginal). A folder changed since the
// install (a game update) is refused with kChangedSinceInstall unless forced; a folder that is not usable
// says why; a file the system will not let us replace says so (close the game).
std::optional<BuildFailure> RestoreOriginal(const std::string& directory, bool force = false,
                                            bool* alreadyOriginal = nullptr);
