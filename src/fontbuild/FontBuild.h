// The font build: one glyph table pass, and the whole job behind the save command.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The state the window and the build share; one instance for the whole run, zero-filled at start.
struct BuildSettingsData {
  char FaceName[256];       // GBK; empty until a face is chosen
  int FontKind;             // 1, 2 or 3: which glyph table a pass rebuilds
  int FontHeight;           // 20, 24 or 64
  char CodeMapPath[260];    // working file DATA1
  char VariantMapPath[260]; // working file DATA2
};
extern BuildSettingsData BuildSettings;

// The directory the build works in: by default the executable's own.
// An empty or null directory restores the default. Returns false when the directory is too long.
bool SetBuildDirectory(const char* directory);
// Puts the build directory, a separator and fileName into out (260 bytes). False when it does not fit.
bool BuildFilePath(char* out, const char* fileName);

// What one pass did, for people and scripts. Face names are UTF-8.
struct TableReport {
  int kind = 0;
  bool written = false;                       // the font file was written back
  uint32_t glyphsDrawn = 0;
  std::vector<uint32_t> drawnSlots;           // code slots whose cells were redrawn
  std::string matchedFace;                    // the face the name resolved to
  std::map<std::string, uint32_t> fallbackFaces;  // glyphs taken from other faces, by face
  std::vector<uint32_t> missingCodes;         // GBK codes no installed face has; cells left as they were
  std::string failure;                        // why the pass stopped, when it did
};

struct FontBuildReport {
  bool refusedWithoutFace = false;
  bool succeeded = false;
  std::vector<std::string> failures;  // plain words, UTF-8
  TableReport tables[3];
  std::string fontFilePath;
};

struct FontBuildOptions {
  // Start from this copy of the game's font file instead of the one the program carries.
  // It is checked like the pass checks the font file, and never modified.
  const char* baseFontFile = nullptr;
};

// Rebuilds the glyph table BuildSettings.FontKind of the font file; true when the file was written.
bool BuildGlyphTable(TableReport* report = nullptr);

// Writes the DATA resource `identifier` to path as a hidden file: 0 when there is no such resource,
// 1 when written, -1 when the file could not be written.
int32_t ExtractDataResource(uint32_t identifier, const char* path);

// The save command: refuses without a face, otherwise builds all three tables and shows the result.
// True when every step succeeded.
bool BuildPersonalFont(FontBuildReport* report = nullptr, const FontBuildOptions& options = {});
