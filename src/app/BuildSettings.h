// The state the window and its thin forms of the build share: the chosen face and style, the
// player's own files, and what the last pass used.
#pragma once

#include "fontbuild/FontBuild.h"

// Whether a chooser's weight (the OpenType scale) asks for bold.
inline bool IsBoldWeight(int weight) {
  return weight >= 600;
}

// One instance for the whole run, zero-filled at start.
struct BuildSettingsData {
  char FaceName[kMaxFaceNameBytes + 1];  // GBK; empty until a face is chosen
  int Weight;                            // of the chosen face: 0 or below 600 regular, 600 and above bold
  int Italic;                            // nonzero: italic
  int FontKind;                          // 1, 2 or 3: which glyph table a pass rebuilds
  int FontHeight;                        // 20, 24 or 64
  char CodeMapPath[260];                 // working file DATA1
  char VariantMapPath[260];              // working file DATA2

  // ---- The player's own files, dropped onto the window ----
  char FontFile[260];  // platform bytes: the font file whose face FaceName names; empty: an installed face
  int FontFileIndex;   // the face of that file
  char BaseFontFile[260];  // platform bytes: the game font file the saves start from; empty: none chosen
};
extern BuildSettingsData BuildSettings;
