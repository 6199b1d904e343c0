// The font build: one explicit request in, a report out. The window's settings and its thin forms of
// the build (src/app) are layers over it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/PassOutput.h"
#include "fontbuild/TableOptions.h"

// Every file operation a build makes, for fault tests that make one of them fail.
enum class BuildOperation {
  kRemoveLeftovers,
  kMakeWorkDirectory,
  kWriteFontFile,  // the finished font file, into the working directory
  kWriteCodeMap,
  kWriteVariantMap,
  kReadBaseFile,
  kPassReadFontFile,  // the window's one-table form: its read of the font file
  kPassLoadCodeMap,
  kPassLoadVariantMap,
  kPassWriteFontFile,  // the window's one-table form: its write of it
  kFlush,
  kWriteRecord,  // the install record's journal, before F_FONTJ.vlm is replaced
  kReplace,
};

// Where a build reports while it runs, and how it learns that it should stop.
struct BuildOutput {
  std::function<void(const char*)> text;                  // the pass's own text, GBK; empty: stdout
  std::function<void(const PassProgress&)> progress;      // slots done; empty: none
  std::function<bool()> stopRequested;                    // checked between glyphs; empty: never
  // A fault test's injection: a nonzero answer makes that operation fail with that system error.
  std::function<uint32_t(BuildOperation, int kind)> injectFailure;
};

// The error a fault test injects into an operation (recorded as the thread's last error), or 0.
uint32_t InjectedFailure(const BuildOutput& output, BuildOperation operation, int kind = 0);
// Text of a pass (UTF-8), as GBK to output->text, or to standard output when there is none (output may
// be null).
void PrintPassText(const BuildOutput* output, const char* text);

// One TableOptions for each glyph table, in kGlyphTables order (20, 24, 64 px).
using TableOptionsList = std::array<TableOptions, std::size(fontfile::kGlyphTables)>;

// What a build depends on; every option of a build is a field here.
struct FontBuildRequest {
  std::string faceName;      // GBK, as the platform's font creation takes it
  std::string directory;     // where F_FONTJ.vlm goes; it must exist
  std::string baseFontFile;  // start from this game font file (only read); empty: the carried one
  BuildOutput output;

  // ---- Style and the faces that draw ----
  bool bold = false;         // the family's own bold face when installed, else emboldened glyphs
  bool italic = false;       // the family's own italic face when installed, else slanted glyphs
  std::string fallbackFace;  // GBK: supplies what faceName lacks first; empty: the default rule alone
  bool fallbackMatch = true;  // fallback faces drawn at the height and offset matching faceName's ink box
  // ---- Per-table adjustments ----
  TableOptionsList tables = {};
  // Threads drawing the tables (the bytes are the same for any number); 0: DefaultDrawingThreads
  // (one on Windows, where glyphs render one at a time, else up to one per core and table).
  unsigned drawingThreads = 0;

  // ---- The player's own font file ----
  // Draw with face `faceIndex` of this font file, used without installing it; faceName is then the
  // name the file gives its face, and the request's own is not used.
  std::string fontFile;
  int faceIndex = 0;

  // ---- Into the game's folder, with a way back ----
  // What the build does with the game font file already in `directory` (see GameFolder.h).
  enum class Original {
    kIgnore,        // nothing: build from the base or the carried file
    kKeepIfThere,   // the window's save: keep a game's F_FONTJ.vlm as the original once, start from the original
    kRequire,       // --install: F_FONTJ.vlm (or the original) must be a game font file
  };
  Original original = Original::kIgnore;
  // A folder changed since the install (a game update): its current F_FONTJ.vlm becomes the new original,
  // the earlier one kept as F_FONTJ.vlm.orig.previous. False: such a folder is refused.
  bool takeChangedFile = false;
  // The choice the request was made from, in its text form (ChoiceFile.h, the build's keys): what the
  // install record names. Empty for a request made without a choice: the record then names the face alone.
  std::string choiceText;
};

// Whether path is a game font file: a regular file of exactly the size, holding the code count. Only
// its size and first four bytes are read. The failure says why not (its subject is path).
std::optional<BuildFailure> CheckGameFontFile(const std::string& path);

// Whether a per-table height or shift is one a build accepts, for the table of that cell size.
bool TableHeightAllowed(uint32_t cellPixels, int height);
bool TableShiftAllowed(uint32_t cellPixels, int shift);

// What one table's pass did. Face names are UTF-8.
struct TableReport {
  int kind = 0;
  bool written = false;                           // the pass's table is in the working font file or image
  uint32_t glyphsDrawn = 0;
  std::vector<uint32_t> drawnSlots;               // code slots whose cells were redrawn
  std::string matchedFace;                        // the face the name resolved to
  std::map<std::string, uint32_t> fallbackFaces;  // glyphs taken from other faces, by face
  // How each of those faces drew: the height it was created at and the whole shift of its glyphs, so
  // that the face alone with these as --size and --shift draws the same.
  struct FaceDrawing {
    int height = 0;
    int shift = 0;
  };
  std::map<std::string, FaceDrawing> fallbackDrawing;
  std::vector<uint32_t> missingCodes;             // GBK codes no installed face has; cells left as they were
  std::optional<BuildFailure> failure;            // why the pass stopped, when it did
};

struct FontBuildReport {
  bool succeeded = false;  // F_FONTJ.vlm now holds this build, whole
  std::vector<BuildFailure> failures;
  TableReport tables[3];
  std::string fontFilePath;   // the file the build replaces, as given (platform bytes)
  std::string codeMapPath;    // the working files this build used
  std::string variantMapPath;

  // ---- The face as the build checked it ----
  std::optional<FaceCheck> faceCheck;  // set once the face was checked: the face built, what it lacks
  // ---- The player's own font file ----
  std::string fontFileFace;        // UTF-8: the face of the request's font file, when there was one
  bool installedFaceWon = false;   // an installed face of that name drew instead of the file's

  // ---- Into the game's folder, with a way back ----
  std::string startedFrom;         // the original the build started from, when it did
  bool originalKept = false;       // this build kept the folder's F_FONTJ.vlm as the original
  bool originalRenewed =
      false;  // a changed F_FONTJ.vlm became the original, the earlier one kept as .previous
  std::optional<BuildFailure> recordFailure;  // the font is in place, but the record could not be written
};

// The build, all or nothing: it works in a private directory inside request.directory, and only
// when every step succeeded does its result replace F_FONTJ.vlm there, in one step. Otherwise
// F_FONTJ.vlm and every other file of the directory are as they were.
FontBuildReport BuildFont(const FontBuildRequest& request);

// The font file a build in directory writes.
std::string FontFilePathIn(const std::string& directory);

// One glyph table pass over an image of the font file in memory, in place. The pass loads its own maps
// from the working files.
struct GlyphPassRequest {
  int kind = 0;    // FontKind: which glyph table
  int height = 0;  // pixel height handed to font creation
  std::string faceName;  // GBK
  uint8_t* image = nullptr;  // the font file's bytes (at least fontfile::kFileSize), redrawn in place
  std::string
      fontFilePath;  // the file the image is of, for messages only: the pass neither reads nor writes it
  std::string codeMapPath;
  std::string variantMapPath;
  const BuildOutput* output = nullptr;  // null: standard output, no faults

  // ---- Style and the faces that draw ----
  bool bold = false;
  bool italic = false;
  std::string fallbackFace;  // GBK, as the request names it; empty: the default rule alone
  bool fallbackMatch = true;
  // ---- Per-table adjustments ----
  int shift = 0;  // whole pixels the glyphs move down (negative: up), cut at the cell's edges
  int contrast = 0;  // applied to each drawn cell after drawing (GlyphTone.h)
  int weight = 0;
};
// True when the table is drawn in the image. The pass prints a dot per glyph; the caller prints
// messages::kPassDone once the table is where it belongs (the image, or the file written back).
bool RunGlyphTablePass(const GlyphPassRequest& request, TableReport& report);

// The character each code slot of an image draws (CharacterForSlot over maps loaded from the two files),
// 0 for a slot that draws nothing; a map that cannot be loaded fails (faults injected as `kind`'s).
std::optional<BuildFailure> LoadSlotCharacters(const uint8_t* image, const std::string& codeMapPath,
                                               const std::string& variantMapPath, const BuildOutput* output,
                                               int kind, std::vector<uint32_t>* characters);

// Glyph tables of one image drawn as passes one after another would draw them, on up to `threads`
// threads: the slots are cut into runs handed out in table order, and everything a pass prints,
// shows or reports reaches the output on the calling thread in table order, so that the bytes, the
// dots and the progress are those of the passes run in turn. stopRequested too is asked there only.
struct GlyphTablesRequest {
  struct Table {
    int kind = 0;    // FontKind
    int height = 0;  // pixel height handed to font creation
    int shift = 0;   // whole pixels the glyphs move down (negative: up)
    int contrast = 0;  // applied to each drawn cell after drawing (GlyphTone.h)
    int weight = 0;
  };
  std::vector<Table> tables;  // in the order they are reported
  uint8_t* image = nullptr;   // the font file's bytes (at least fontfile::kFileSize), redrawn in place
  const std::vector<uint32_t>* slotCharacters = nullptr;  // LoadSlotCharacters' answer for the image
  std::string faceName;       // GBK
  bool bold = false;
  bool italic = false;
  std::string fallbackFace;   // GBK; empty: the default rule alone
  bool fallbackMatch = true;  // fallback faces drawn at the height and offset matching faceName's ink box
  // FallbackOrder(faceName, fallbackFace) when the caller has it already (the face check asks it); null:
  // asked when a table first needs a fallback face.
  const std::vector<std::string>* fallbackOrder = nullptr;
  std::string fontFilePath;   // for messages only
  const BuildOutput* output = nullptr;  // null: standard output, no faults
  unsigned threads = 1;       // 1: everything on the calling thread
  bool printPassDone = false; // messages::kPassDone after each table drawn
};
// Fills reports[i] for tables[i] and is true when every table is drawn; the first table that fails ends
// the drawing (the reports after it stay empty).
bool DrawGlyphTables(const GlyphTablesRequest& request, TableReport* reports);

// The drawing threads a build uses by default: one for each processor, at most one for each table.
unsigned DefaultDrawingThreads();

// How many GBK bytes a face name a build takes may have: a shorter one names no face.
constexpr size_t kMinFaceNameBytes = 2;
constexpr size_t kMaxFaceNameBytes = 255;
// A face name (UTF-8) as a build takes it: GBK, within those bounds. Nothing when the name has a
// character GBK lacks or does not fit, since the build could then not find the face again.
std::optional<std::string> FaceNameForBuild(std::string_view faceNameUtf8);

// Writes the DATA resource `identifier` to path as a hidden file: 0 when there is no such resource,
// 1 when written, -1 when the file could not be written (the system error is then GetLastError's).
int32_t ExtractDataResource(uint32_t identifier, const char* path);
