// The preview picture: for each glyph table the base's cells above the built ones (before/after), with
// a label, and a line of the player's own text set in the built cells as the game lays them side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CodeMaps;

// Where each character of a text lives in a font file: the code slot whose mapped character it is (as the
// build maps codes, variants included), a half of a half-width cell, or nowhere.
struct SampleCell {
  enum class Kind { kCodeSlot, kHalfWidth, kMissing } kind = Kind::kMissing;
  uint32_t index = 0;     // the slot, or the half-width position (two a cell)
  std::string character;  // GBK, as given
};

// The characters of a GBK text, by the maps over the font file's code table (null: no character has a
// cell of its own).
std::vector<SampleCell> LocateSample(const CodeMaps* maps, const std::string& textGbk);

// A sample line holds at most this many cells (a half-width character is half a cell); a longer sample
// goes on over more lines, so that even the 64-px table's line stays as wide as a common screen.
inline constexpr uint32_t kSampleLineCells = 20;

struct PreviewSheet {
  const std::vector<uint8_t>* before = nullptr;  // the base's bytes; null: one row a table (an inspection)
  const std::vector<uint8_t>* after = nullptr;   // the file shown
  std::vector<uint32_t> slots;                   // code slots shown per table
  std::string labels[3];                         // per table, GBK, drawn above its rows
  std::vector<SampleCell> sample;                // empty: no sample lines
};

// The PNG file's bytes, or what went wrong (empty on success).
std::string EncodePreviewSheet(const PreviewSheet& sheet, std::vector<uint8_t>* png);
