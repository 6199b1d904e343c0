// The font build: one glyph table pass, and the whole job behind the save command.
#pragma once

#include <cstdint>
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

// What one build did, for people and scripts.
struct TableReport {
  int kind = 0;
  bool written = false;
  uint32_t glyphsDrawn = 0;
};
struct FontBuildReport {
  bool refusedWithoutFace = false;
  bool succeeded = false;
  std::vector<std::string> failures;  // plain words, UTF-8
  TableReport tables[3];
  std::string fontFilePath;
};

// Rebuilds the glyph table BuildSettings.FontKind of the font file; true when the file was written.
bool BuildGlyphTable();

// Writes the DATA resource `identifier` to path: 0 when there is no such resource, 1 when written,
// -1 when the file could not be written.
int32_t ExtractDataResource(uint32_t identifier, const char* path);

// The save command: refuses without a face, otherwise builds all three tables and shows the result.
bool BuildPersonalFont(FontBuildReport* report = nullptr);
