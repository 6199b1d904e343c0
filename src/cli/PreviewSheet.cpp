/*
 * Builds the grey preview picture from the raw bytes of font files. A text is first resolved to
 * cell positions; the sheet then checks its input, adds up the picture's size over all glyph
 * tables, and walks the tables again in the same order to draw. The sample lines are drawn from
 * the built file only, and break at the same characters in each table.
 */
#include "cli/PreviewSheet.h"

#include <algorithm>

#include "cli/CliMessages.h"
#include "cli/LabelFont.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "platform/GlyphSources.h"
#include "platform/Win32.h"
#include "util/GreyPng.h"

namespace {

constexpr uint32_t kGap = 6;
constexpr uint8_t kGround = 0x1C;
constexpr uint8_t kLabelInk = 0xB0;
constexpr uint8_t kOutline = 0x70;

// Spreads the cell levels 0 to 15 from the ground grey up to white: 0 gives 28, 7 gives 28 + 1589
// / 15 = 133, 15 gives 255.
uint8_t Grey(uint8_t level) { return static_cast<uint8_t>(kGround + level * (255 - kGround) / 15); }

class Canvas {
 public:
  Canvas(uint32_t width, uint32_t height) : width_(width), height_(height), pixels_(size_t{width} * height, kGround) {}
  void Set(int64_t x, int64_t y, uint8_t value) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[size_t(y) * width_ + size_t(x)] = value;
  }
  // A part of a cell: w × h pixels from (fromX, fromY) of the cell, to (x, y).
  void Cell(const uint8_t* cell, const fontfile::GlyphTable& table, uint32_t fromX, uint32_t fromY, uint32_t w,
            uint32_t h, uint32_t x, uint32_t y) {
    for (uint32_t dy = 0; dy < h; ++dy)
      for (uint32_t dx = 0; dx < w; ++dx) Set(x + dx, y + dy, Grey(ReadCellPixel(cell, table, fromX + dx, fromY + dy)));
  }
  void Outline(uint32_t x, uint32_t y, uint32_t size) {
    for (uint32_t i = 0; i < size; ++i) {
      Set(x + i, y, kOutline);
      Set(x + i, y + size - 1, kOutline);
      Set(x, y + i, kOutline);
      Set(x + size - 1, y + i, kOutline);
    }
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  int64_t width_;
  int64_t height_;
  std::vector<uint8_t> pixels_;
};

// The width a sample line takes in a table: a cell a character, half a cell a half-width one.
uint32_t SampleWidth(const std::vector<SampleCell>& sample, const fontfile::GlyphTable& table) {
  uint32_t width = 0;
  for (const SampleCell& cell : sample) width += cell.kind == SampleCell::Kind::kHalfWidth ? table.cellPixels / 2 : table.cellPixels;
  return width;
}

// The sample broken into lines of at most kSampleLineCells cells, a half-width character counting half;
// every table breaks it at the same characters.
std::vector<std::vector<SampleCell>> SampleLines(const std::vector<SampleCell>& sample) {
  std::vector<std::vector<SampleCell>> lines;
  // Starting as if a line were full makes the first character open the first line, so back() below
  // has a line to return, and an empty sample gives no lines at all.
  uint32_t halves = 2 * kSampleLineCells;
  for (const SampleCell& cell : sample) {
    const uint32_t cellHalves = cell.kind == SampleCell::Kind::kHalfWidth ? 1 : 2;
    // After 19 whole cells and one half, 39 of the 40 halves are used; a whole cell would make 41
    // and goes to the next line, while another half-width character still fits.
    if (halves + cellHalves > 2 * kSampleLineCells) {
      lines.emplace_back();
      halves = 0;
    }
    lines.back().push_back(cell);
    halves += cellHalves;
  }
  return lines;
}

void DrawSample(Canvas& canvas, const std::vector<uint8_t>& file, const fontfile::GlyphTable& table,
                const std::vector<SampleCell>& sample, uint32_t x, uint32_t y) {
  const uint32_t half = table.cellPixels / 2;
  for (const SampleCell& cell : sample) {
    switch (cell.kind) {
      case SampleCell::Kind::kCodeSlot:
        canvas.Cell(file.data() + fontfile::CodeCellOffset(table, cell.index), table, 0, 0, table.cellPixels,
                    table.cellPixels, x, y);
        x += table.cellPixels;
        break;
      case SampleCell::Kind::kHalfWidth: {
        // The left quarter of its half, standing on the line's foot.
        const uint8_t* start = file.data() + table.tableOffset + (cell.index / 2) * table.cellBytes;
        // Two half-width characters share a cell, one above the other. Index 5 in the 24-pixel
        // table is the lower one of cell 2, so 12 × 12 pixels are read from (0, 12) and drawn 12
        // pixels below the line's top.
        canvas.Cell(start, table, 0, (cell.index % 2) * half, half, half, x, y + half);
        x += half;
        break;
      }
      case SampleCell::Kind::kMissing:
        // Inset by a pixel on each side so that the boxes of adjacent missing characters stay
        // apart; the pen still moves a whole cell.
        canvas.Outline(x + 1, y + 1, table.cellPixels - 2);
        x += table.cellPixels;
        break;
    }
  }
}

}  // namespace

std::vector<SampleCell> LocateSample(const CodeMaps* maps, const std::string& textGbk) {
  std::vector<SampleCell> cells;
  for (size_t i = 0; i < textGbk.size(); ++i) {
    SampleCell cell;
    const auto byte = static_cast<uint8_t>(textGbk[i]);
    if (byte >= 0x81 && i + 1 < textGbk.size()) {
      // The increment here and the loop's own step past both bytes. A lead byte that ends the text
      // has no partner and falls to the single-byte branch, where it stays missing.
      cell.character = textGbk.substr(i++, 2);
      const uint32_t code = byte * 256u + static_cast<uint8_t>(cell.character[1]);
      if (const std::optional<uint32_t> slot = maps != nullptr ? maps->SlotShowing(code) : std::nullopt) {
        // Without a slot the cell keeps its default kind, missing, with the character as given.
        cell = SampleCell{SampleCell::Kind::kCodeSlot, *slot, cell.character};
      }
    } else {
      cell.character = std::string(1, static_cast<char>(byte));
      // Only printable ASCII: the upper single bytes of the half-width cells are the game's kana, not GBK's.
      if (byte >= 0x20 && byte <= 0x7E) {
        cell = SampleCell{SampleCell::Kind::kHalfWidth, static_cast<uint32_t>(fontfile::HalfWidthIndex(byte)), cell.character};
      }
    }
    cells.push_back(cell);
  }
  return cells;
}

std::string EncodePreviewSheet(const PreviewSheet& sheet, std::vector<uint8_t>* png) {
  const std::vector<uint8_t>& after = *sheet.after;
  // The cell offsets used below are not checked again, so both files must have their full size
  // before a pixel is read. The after pointer must not be null.
  if (after.size() < fontfile::kFileSize || (sheet.before != nullptr && sheet.before->size() < fontfile::kFileSize)) {
    return Text(Message::kSheetFileTooShort);
  }
  if (sheet.slots.empty() && sheet.sample.empty()) return Text(Message::kSheetNothingToShow);
  for (uint32_t slot : sheet.slots) {
    if (slot >= fontfile::kCodeCount) return Text(Message::kSheetSlotOutside, {{"slot", std::to_string(slot)}});
  }
  const uint32_t labelHeight = kLabelPixels + 4;
  const uint32_t rowsPerTable = sheet.before != nullptr ? 2 : 1;
  const std::vector<std::vector<SampleCell>> sampleLines = SampleLines(sheet.sample);
  uint32_t width = 0;
  uint32_t height = kGap;
  for (const auto& table : fontfile::kGlyphTables) {
    width = std::max(width, static_cast<uint32_t>(sheet.slots.size()) * (table.cellPixels + kGap) + kGap);
    for (const auto& line : sampleLines) width = std::max(width, SampleWidth(line, table) + 2 * kGap);
    // Labels are indexed by table kind, which counts from 1. Their width is estimated at 8 pixels
    // a GBK byte, not measured.
    width = std::max<uint32_t>(width, static_cast<uint32_t>(sheet.labels[table.kind - 1].size()) * 8 + 2 * kGap);
    // These sums must match how far top moves in the drawing loop, or the last rows are clipped.
    // With a base file, the 64-pixel table's glyph rows take 18 + 2 × 70 = 158 pixels.
    height += labelHeight + (sheet.slots.empty() ? 0 : rowsPerTable * (table.cellPixels + kGap));
    height += static_cast<uint32_t>(sampleLines.size()) * (table.cellPixels + kGap);
  }
  Canvas canvas(width, height);
  LabelFont labels(kLabelPixels);
  uint32_t top = kGap;
  for (const auto& table : fontfile::kGlyphTables) {
    labels.Draw(kGap, top, sheet.labels[table.kind - 1], [&](int64_t x, int64_t y, uint8_t coverage) {
      // Full coverage, 16, gives exactly the label ink; less lies in proportion between it and the
      // ground.
      canvas.Set(x, y, static_cast<uint8_t>(kGround + coverage * (kLabelInk - kGround) / 16));
    });
    top += labelHeight;
    for (const std::vector<uint8_t>* file : {sheet.before, sheet.after}) {
      // With no base file its row is left out, as rowsPerTable counted.
      if (file == nullptr || sheet.slots.empty()) continue;
      for (size_t i = 0; i < sheet.slots.size(); ++i) {
        canvas.Cell(file->data() + fontfile::CodeCellOffset(table, sheet.slots[i]), table, 0, 0, table.cellPixels,
                    table.cellPixels, static_cast<uint32_t>(kGap + i * (table.cellPixels + kGap)), top);
      }
      top += table.cellPixels + kGap;
    }
    for (const auto& line : sampleLines) {
      DrawSample(canvas, after, table, line, kGap, top);
      top += table.cellPixels + kGap;
    }
  }
  *png = EncodeGreyPng(width, height, canvas.pixels());
  // The empty string means success; on the error returns above, png is left untouched.
  return {};
}
