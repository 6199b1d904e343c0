#include "cli/PreviewImage.h"


#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "util/GreyPng.h"

namespace {

constexpr uint32_t kGap = 6;
constexpr uint8_t kGround = 0x1C;

uint8_t Grey(uint8_t level) { return static_cast<uint8_t>(kGround + level * (255 - kGround) / 15); }

}  // namespace

std::vector<uint32_t> PickPreviewSlots(const std::vector<uint32_t>& drawnSlots, size_t count) {
  std::vector<uint32_t> picked;
  if (drawnSlots.empty() || count == 0) return picked;
  const size_t step = drawnSlots.size() > count ? drawnSlots.size() / count : 1;
  for (size_t i = 0; i < drawnSlots.size() && picked.size() < count; i += step) picked.push_back(drawnSlots[i]);
  return picked;
}

std::string EncodeGlyphPreview(const std::vector<uint8_t>& fontFile, const std::vector<uint32_t>& slots,
                               std::vector<uint8_t>* png) {
  if (fontFile.size() < fontfile::kFileSize) return "the font file is too short for a preview";
  if (slots.empty()) return "no glyph was drawn, so there is nothing to show";
  for (uint32_t slot : slots) {
    if (slot >= fontfile::kCodeCount) return "slot " + std::to_string(slot) + " is outside the code table";
  }

  const uint32_t widest = fontfile::kGlyphTables[2].cellPixels;
  const auto width = static_cast<uint32_t>(slots.size()) * (widest + kGap) + kGap;
  uint32_t height = kGap;
  for (const auto& table : fontfile::kGlyphTables) height += table.cellPixels + kGap;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, kGround);

  uint32_t top = kGap;
  for (const auto& table : fontfile::kGlyphTables) {
    for (size_t i = 0; i < slots.size(); ++i) {
      const uint8_t* cell = fontFile.data() + fontfile::CodeCellOffset(table, slots[i]);
      const auto left = static_cast<uint32_t>(kGap + i * (widest + kGap));
      for (uint32_t y = 0; y < table.cellPixels; ++y)
        for (uint32_t x = 0; x < table.cellPixels; ++x)
          pixels[static_cast<size_t>(top + y) * width + left + x] = Grey(ReadCellPixel(cell, table, x, y));
    }
    top += table.cellPixels + kGap;
  }

  *png = EncodeGreyPng(width, height, pixels);
  return {};
}
