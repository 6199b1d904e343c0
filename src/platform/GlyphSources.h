// Where the glyphs of a font came from, for the build's report, and which installed faces can draw
// Simplified Chinese. Our own interface beside the platform's font operations.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Win32.h"

struct GlyphSourceCounts {
  std::string requestedFace;                          // UTF-8, as asked of CreateFontA
  std::string matchedFace;                            // UTF-8 family of the face that serves the font
  uint32_t fromMatchedFace = 0;                       // glyphs rendered from the matched face
  std::map<std::string, uint32_t> fromFallbackFaces;  // glyphs rendered from other faces, by family
  std::vector<uint32_t> missingCodes;  // GBK codes no installed face had, once each, in order asked
};

// False for a handle that is not a live font, or a null record.
bool GetGlyphSourceCounts(HFONT font, GlyphSourceCounts* out);

// Family names (UTF-8, sorted) of the installed faces that cover Simplified Chinese.
std::vector<std::string> ListChineseFaces();
