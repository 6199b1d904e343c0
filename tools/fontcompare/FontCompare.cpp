/*
 * Compares two finished font files cell by cell and reports where they differ. CompareFontFiles
 * checks the sizes, compares the part before the glyph tables and then each cell, and
 * DescribeComparison turns the result into text. A differing cell is excused when the two GBK
 * decodings do not agree on the character drawn there, since the files then need not show the same
 * glyph. DescribeComparison must get the same two decodings in the same order, or its text will
 * not match the recorded excuses.
 */
#include "FontCompare.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontFileLayout.h"

namespace {

uint32_t CodeOfSlot(const std::vector<uint8_t>& file, uint32_t slot) {
  // Codes are stored low byte first, so 9F 88 reads as 0x889F. The caller must have checked the
  // file size.
  const size_t at = fontfile::kCodeTableOffset + 2 * size_t{slot};
  return file[at + 1] * 256u + file[at];
}

uint32_t Differing(const uint8_t* a, const uint8_t* b, uint32_t size) {
  uint32_t count = 0;
  // Each comparison adds 0 or 1, so the result is a number of bytes, not of pixels.
  for (uint32_t i = 0; i < size; ++i) count += a[i] != b[i];
  return count;
}

std::string Hex(uint32_t value, int digits) {
  char buffer[16];
  // The digits are a minimum: 0x41 becomes "0041", while 0x20000 keeps its five digits.
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

std::string Scalar(const GbkDecoding& decoding, uint32_t character) {
  const auto found = decoding.find(character);
  return found == decoding.end() ? std::string("none") : "U+" + Hex(found->second, 4);
}

}  // namespace

// Gives one entry a slot, in slot order, as CompareFontFiles expects it; 0 marks a slot that is
// not redrawn.
std::vector<uint32_t> DrawnCharacters(const CodeMaps& maps) {
  std::vector<uint32_t> drawn(fontfile::kCodeCount, 0);
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) drawn[slot] = maps.CharacterForSlot(slot);
  return drawn;
}

GbkDecoding ParseGbkDecoding(const std::string& text) {
  GbkDecoding decoding;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned code = 0, scalar = 0;
    // The line "A4A2 3042" maps 0xA4A2 to U+3042. A line that does not start with two hexadecimal
    // numbers is skipped, and a later line for the same code replaces the earlier one.
    if (std::sscanf(line.c_str(), "%x %x", &code, &scalar) == 2) decoding[code] = scalar;
  }
  return decoding;
}

// A difference in the code count or code table adds one and cannot be excused.
size_t FontComparison::UnexcusedCount() const {
  size_t count = 0;
  for (const CellDifference& difference : differences) count += !difference.excused;
  return count + (restDiffers ? 1 : 0);
}

FontComparison CompareFontFiles(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                                const std::vector<uint32_t>& drawn, const GbkDecoding& firstDecoding,
                                const GbkDecoding& secondDecoding) {
  FontComparison comparison;
  // The offsets used below are fixed by the layout, so both files must have the full size before
  // either is indexed.
  if (first.size() != fontfile::kFileSize || second.size() != fontfile::kFileSize) {
    comparison.problem = "the files are " + std::to_string(first.size()) + " and " +
                         std::to_string(second.size()) + " bytes long, not " +
                         std::to_string(fontfile::kFileSize);
    return comparison;
  }
  if (drawn.size() != fontfile::kCodeCount) {
    comparison.problem = "the drawn characters do not cover every code slot";
    return comparison;
  }
  // Everything before the first glyph table: code count and code table.
  const uint32_t head = fontfile::kGlyphTables[0].tableOffset;
  // Kept as a single flag, so the cells are still compared when the code tables differ.
  comparison.restDiffers = std::memcmp(first.data(), second.data(), head) != 0;

  for (const fontfile::GlyphTable& table : fontfile::kGlyphTables) {
    for (uint32_t cell = 0; cell < fontfile::kCellsPerTable; ++cell) {
      const size_t at = table.tableOffset + size_t{cell} * table.cellBytes;
      const uint32_t differing = Differing(&first[at], &second[at], table.cellBytes);
      ++comparison.comparedCells;
      if (differing == 0) continue;
      CellDifference difference{table.kind, 0, 0, 0, differing, false};
      if (cell < fontfile::kHalfWidthCells) {
        // Half-width cells get negative numbers so that they cannot clash with slots: cell 0
        // becomes -1 and cell 5 becomes -6. They have no character here and stay unexcused.
        difference.slot = -1 - static_cast<int64_t>(cell);
      } else {
        const uint32_t slot = cell - fontfile::kHalfWidthCells;
        difference.slot = slot;
        // Read from the first file only; if the second holds another code in this slot,
        // restDiffers is already set.
        difference.gameCode = CodeOfSlot(first, slot);
        difference.character = drawn[slot];
        if (difference.character != 0) {
          const auto a = firstDecoding.find(difference.character);
          const auto b = secondDecoding.find(difference.character);
          // Excused if either side lacks the character or they disagree, for example U+2014
          // against U+2015. The order of the tests matters, as an end iterator must not be
          // dereferenced.
          difference.excused =
              a == firstDecoding.end() || b == secondDecoding.end() || a->second != b->second;
        }
      }
      comparison.differences.push_back(difference);
    }
  }
  return comparison;
}

std::string DescribeComparison(const FontComparison& comparison, const GbkDecoding& firstDecoding,
                               const GbkDecoding& secondDecoding) {
  // A comparison that stopped early has no meaningful counts, so the problem is the whole report.
  if (!comparison.problem.empty()) return "cannot compare: " + comparison.problem + "\n";
  std::string text;
  if (comparison.restDiffers) text += "the code count or the code table differs\n";
  for (const CellDifference& d : comparison.differences) {
    // Table kinds count from 1, so kind 1 is entry 0 of kGlyphTables.
    text += "table " + std::to_string(d.kind) + " (" + std::to_string(fontfile::kGlyphTables[d.kind - 1].cellPixels) + " px) ";
    if (d.slot < 0) {
      // Undoes the numbering from CompareFontFiles: -6 gives cell 5 again.
      text += "half-width cell " + std::to_string(-1 - d.slot);
    } else {
      text += "code 0x" + Hex(d.gameCode, 4) + " slot " + std::to_string(d.slot);
      if (d.character != 0) {
        text += " character 0x" + Hex(d.character, 4) + " " + Scalar(firstDecoding, d.character);
        if (d.excused)
          text += " (decoded as " + Scalar(secondDecoding, d.character) + " on the other platform)";
      } else {
        text += " (not redrawn)";
      }
    }
    text += ": " + std::to_string(d.differingBytes) +
            (d.differingBytes == 1 ? " byte differs" : " bytes differ") + (d.excused ? ", excused" : "") +
            "\n";
  }
  // The code table difference is added here because UnexcusedCount includes it, so the two cancel
  // out. Five differing cells, two of them excused, plus a differing code table give 5 + 1 - 4 =
  // 2.
  const size_t excused =
      comparison.differences.size() + (comparison.restDiffers ? 1 : 0) - comparison.UnexcusedCount();
  text += std::to_string(comparison.comparedCells) + " cells compared, " +
          std::to_string(comparison.differences.size()) + " differ, " + std::to_string(excused) +
          " of them excused (no shared code page 936 character)\n";
  return text;
}
