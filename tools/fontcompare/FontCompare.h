// Compares two builds of the game font file cell by cell, to show where two platforms' glyph
// rasterisers drew the same character differently.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CodeMaps;

// The character (GBK code) drawn into each code slot, 0 where the slot keeps its glyph, as the build
// maps them.
std::vector<uint32_t> DrawnCharacters(const CodeMaps& maps);

// GBK code -> Unicode scalar, as one platform decodes code page 936; codes it cannot decode are absent.
using GbkDecoding = std::map<uint32_t, uint32_t>;
// Reads lines "XXXX YYYY" (hexadecimal GBK code, Unicode scalar) as GbkDecodingDump writes them.
GbkDecoding ParseGbkDecoding(const std::string& text);

struct CellDifference {
  int kind;            // glyph table 1, 2 or 3
  int64_t slot;        // code slot, or -1 - n for half-width cell n
  uint32_t gameCode;   // 0 for a half-width cell
  uint32_t character;  // GBK code drawn, 0 when none
  uint32_t differingBytes;
  bool excused;  // the character is no shared character of code page 936: the platforms decode it
                 // differently, or one of them not at all
};

struct FontComparison {
  std::string problem;  // why the files could not be compared cell by cell; empty when they could
  uint32_t comparedCells = 0;
  std::vector<CellDifference> differences;
  bool restDiffers = false;  // a byte outside the glyph cells differs (code count or code table)

  size_t UnexcusedCount() const;
};

FontComparison CompareFontFiles(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                                const std::vector<uint32_t>& drawn, const GbkDecoding& firstDecoding,
                                const GbkDecoding& secondDecoding);

// One line per difference ("table 2 (24 px) code 0x889F slot 607 character 0xD1C7 U+4E9A: 12 bytes
// differ") and a closing summary.
std::string DescribeComparison(const FontComparison& comparison, const GbkDecoding& firstDecoding,
                               const GbkDecoding& secondDecoding);
