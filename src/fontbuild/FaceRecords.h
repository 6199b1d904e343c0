// The records the fallback rule reads (fontbuild/FallbackRule.h), taken from the faces' own tables
// through the platform's font operations: on Linux FreeType's, on Windows GetFontData.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fontbuild/FallbackRule.h"
#include "platform/Win32.h"

// The record of the face selected into dc, listed as `family`: its family names and OS/2 fields read from
// its own tables, and which of `characters` (GBK codes, ascending) it holds.
FaceRecord ReadFaceRecord(HDC dc, const std::string& family, const std::vector<uint32_t>& characters);

// The records of the installed faces a build takes, in the order of their family names: those the
// platform lists as holding Chinese characters that a font asked for by their name serves as themselves,
// with a name GBK writes (the build asks for faces by it), holding at least one of the hanzi the build
// draws. Each face is read once per process.
std::vector<FaceRecord> InstalledFaceRecords();
