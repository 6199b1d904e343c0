// The game's own font file in its folder: kept once as F_FONTJ.vlm.orig before the tool first replaces
// it, every later build starting from that original, and the way back to it.
#pragma once

#include <optional>
#include <string>

#include "fontbuild/BuildFailure.h"

// The original's name beside F_FONTJ.vlm.
std::string OriginalFilePathIn(const std::string& directory);

// Copies the game font file at fontFile to original, all or nothing: a new file beside it, on the disk,
// then given the name only when nothing has it yet. An existing original is never overwritten: that is
// kOriginalExists, and the file there stays as it was.
std::optional<BuildFailure> KeepOriginal(const std::string& fontFile, const std::string& original);

// Whether a game font file was made from the font file the program carries (its half-width cells are
// the carried ones): such a file is no original of the game's, since the carried file is the way back.
bool MadeFromCarriedFontFile(const std::string& fontFile);

// Puts the original kept in directory back in place of F_FONTJ.vlm, all or nothing; the original stays.
// kNoOriginal when there is none; a file the system will not let us replace says so (close the game).
std::optional<BuildFailure> RestoreOriginal(const std::string& directory);
