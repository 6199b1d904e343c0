// The adjustment window's preview: a text set in each glyph table's cells, before (the cells of the file
// the save starts from) and after (drawn by the build's own glyph path with the table's size and shift).
// A double-byte character takes a whole cell, a single byte half of one, shown in both rows as the game
// shows it: from the half-width cells of the file the save starts from, which the build keeps. A
// character the code table has no slot for cannot be shown by the game: its cell stays empty and is
// marked so; a character the chosen face lacks is marked in the after row as drawn by a fallback face.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/WindowSettings.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/PreviewLine.h"

// Which code slot draws a character, as the build maps codes (its variants included).
class SlotFinder {
 public:
  // From the carried maps and the code table of the font file image (at least the code table's bytes).
  explicit SlotFinder(const std::vector<uint8_t>& fontFile);
  std::optional<uint32_t> SlotOf(uint32_t gbkCode) const;

 private:
  std::shared_ptr<const CodeMaps> maps_;
};

// What the after rows are drawn with.
struct PreviewFace {
  std::string faceGbk;
  bool bold = false;
  bool italic = false;
  std::string fallbackGbk;  // empty: the platform's order
  bool matchFallback = true;
};

// The text's cells in one table of a game font file image.
PreviewLineImage ReadTableLine(const std::vector<uint8_t>& fontFile, const SlotFinder& slots,
                               std::string_view textGbk, int table);
// The same drawn anew, as the build would draw table `table` with that adjustment.
PreviewLineImage DrawTableLine(const SlotFinder& slots, std::string_view textGbk, int table,
                               const PreviewFace& face, const TableAdjustment& adjustment);

// The single-byte characters (printable ASCII) of the text, copied from the file's half-width cells into
// the image, as the game shows them: the left quarter of the character's half of its cell, standing on
// the line's foot.
void DrawHalfWidthCells(const std::vector<uint8_t>& fontFile, std::string_view textGbk, int table,
                        PreviewLineImage& image);

// What the marks of the rows mean, one line (UTF-8) for each kind the rows hold, naming the characters
// the game has no place for and the faces that drew what the chosen face lacks; empty when none. First, a
// line for each table whose after rows came out mostly without ink (InkCount::MostlyBlank): the save would
// refuse that adjustment.
std::vector<std::string> MarkWords(const std::vector<PreviewLineImage>& rows);

// The face the after rows are drawn with: the choice's face in its style, and the fallback face (family
// name, UTF-8; empty: the platform's order).
PreviewFace PreviewFaceFor(const BuildChoice& choice, const std::string& fallbackUtf8, bool matchFallback = true);

// ---- The adjustment window's preview, the same on both platforms ----

// Whether a face (family name, UTF-8) is installed by any of its names: the fallback list shows a face by
// one name (on Windows its localised one), while the settings file may name it by another.
bool FaceInstalled(const std::string& familyUtf8);

// An installed face (family name, UTF-8) as the choosers and lines name it: its Simplified Chinese name
// first where it has one, each name once ("文泉驿微米黑（WenQuanYi Micro Hei）"); the name as given when
// no installed face carries it.
std::string ShownInstalledFace(const std::string& familyUtf8);

// The sample the preview shows when the player gives none: the window's three preview lines (UTF-8).
std::string DefaultSampleText();
// How much a table is magnified: 20 and 24 px ×3, 64 px ×1.
int PreviewMagnification(int table);
// Whole cells of a table that fit a preview `width` pixels wide at its magnification (at least one).
uint32_t PreviewCellsPerLine(int table, int width);
// One table's rows: the sample (UTF-8; empty: DefaultSampleText) wrapped at `cellsPerLine` cells, each
// line before, then after.
std::vector<PreviewLineImage> BeforeAndAfterRows(const std::vector<uint8_t>& before, const SlotFinder& slots,
                                                 const std::string& sampleUtf8, int table,
                                                 const PreviewFace& face, const TableAdjustment& adjustment,
                                                 uint32_t cellsPerLine);

// The text cut into lines of at most `cells` whole cells (a single byte counting half), never inside a
// double-byte character.
std::vector<std::string> WrapGbk(std::string_view textGbk, uint32_t cells);

// The game font file image the before rows come from: the file at path when it is a game font file,
// else the carried one; empty when neither can be read.
std::vector<uint8_t> BeforeFontFile(const std::string& path);
