// Which face serves a font, and which installed faces hold given characters. Our own interface beside
// the platform's font operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Win32.h"

// The family (UTF-8) of the face that serves a font, as the platform names it; empty for a handle that
// is not a live font.
std::string MatchedFamily(HFONT font);

// Family names (UTF-8, sorted, once each) of the installed faces whose own character map holds at
// least one of the characters (GBK codes, lead × 256 + trail), each face asked for its glyphs.
std::vector<std::string> ListFacesHolding(const std::vector<uint32_t>& gbkCodes);

// ---- Faces as the build checks them ----

// From now on FaceHasCharacter and CharactersOfFace answer for the face selected into dc from its font
// file itself: for a verdict or a count told to the player. On Linux what faces hold is otherwise taken
// from a cache file kept between runs, a file of the user's that may say anything; on Windows the system
// always asks the font.
void AskTheFontItself(HDC dc);

// Whether the face selected into dc has a glyph of its own for a GBK code (lead × 256 + trail), without
// any other face standing in for it. False for a dc without a font.
bool FaceHasCharacter(HDC dc, uint32_t gbkCode);

// The installed family a face name (GBK) stands for, by any of its names (localised ones included), as
// the family name the platform reports for it (UTF-8); empty when no installed face carries the name.
// alsoKnownAs, when given, receives every name of that family (UTF-8).
std::string InstalledFamily(const std::string& faceNameGbk, std::vector<std::string>* alsoKnownAs = nullptr);

// Whether the family has its own face in that style installed (bold, italic or both).
bool FamilyHasOwnStyle(const std::string& faceNameGbk, bool bold, bool italic);

// Those of the characters (GBK codes, ascending) that the face selected into dc has glyphs of its own for,
// asked in one go; ascending. Empty for a dc without a font.
std::vector<uint32_t> CharactersOfFace(HDC dc, const std::vector<uint32_t>& gbkCodes);

// The character sets a face declares (the platform's charset values), the Chinese, Japanese and Korean
// ones first: a font asked for in one of them is the face itself when a request for Simplified Chinese
// gets another face. On Linux, where only GB2312_CHARSET asks for more than the name, DEFAULT_CHARSET.
std::vector<uint32_t> DeclaredCharSets(const std::string& faceNameGbk);

// ---- The player's own font files ----

// Adds face `index` of a font file for this process only, so that font creation finds it by its family
// name. On Linux only that face is read; on Windows the system adds every face of the file, so a
// collection whose size cannot hold the faces it claims is refused before it is added. The number of
// faces added; 0 when none was.
int AddFontFileFace(const char* path, int index);
// Undoes one AddFontFileFace of the same face.
bool RemoveFontFileFace(const char* path, int index);
