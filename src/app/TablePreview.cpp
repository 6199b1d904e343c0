#include "app/TablePreview.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "dict/HMCStringDict.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/GlyphTone.h"
#include "platform/GlyphSources.h"
#include "util/FileAccess.h"
#include "platform/TextCodes.h"

namespace {

PreviewLineImage EmptyImage(uint32_t width, uint32_t height) {
  PreviewLineImage image;
  image.width = width;
  image.height = height;
  image.levels.assign(static_cast<size_t>(width) * height, 0);
  return image;
}

void CopyCell(const uint8_t* cell, const fontfile::GlyphTable& table, uint32_t x, PreviewLineImage& image) {
  for (uint32_t row = 0; row < table.cellPixels; ++row) {
    for (uint32_t column = 0; column < table.cellPixels; ++column) {
      image.levels[static_cast<size_t>(row) * image.width + x + column] =
          ReadCellPixel(cell, table, column, row);
    }
  }
}

}  // namespace

SlotFinder::SlotFinder(const std::vector<uint8_t>& fontFile)
    : maps_(CodeMaps::Load(fontFile, std::string(CarriedData(kCodeMapResource)),
                           std::string(CarriedData(kVariantMapResource)))) {}

std::optional<uint32_t> SlotFinder::SlotOf(uint32_t gbkCode) const {
  return maps_ != nullptr ? maps_->SlotShowing(gbkCode) : std::nullopt;
}

PreviewLineImage ReadTableLine(const std::vector<uint8_t>& fontFile, const SlotFinder& slots,
                               std::string_view textGbk, int table) {
  const fontfile::GlyphTable& layout = fontfile::kGlyphTables[table];
  uint32_t width = 0;
  const std::vector<PlacedCell> placed = PlaceCells(textGbk, layout.cellPixels, &width);
  PreviewLineImage image = EmptyImage(width, layout.cellPixels);
  if (fontFile.size() < fontfile::kFileSize) return image;
  for (const PlacedCell& character : placed) {
    if (!character.wide) continue;
    if (const std::optional<uint32_t> slot = slots.SlotOf(character.code)) {
      CopyCell(fontFile.data() + fontfile::CodeCellOffset(layout, *slot), layout, character.x, image);
    }
  }
  return image;
}

PreviewLineImage DrawTableLine(const SlotFinder& slots, std::string_view textGbk, int table,
                               const PreviewFace& face, const TableAdjustment& adjustment) {
  const fontfile::GlyphTable& layout = fontfile::kGlyphTables[table];
  uint32_t width = 0;
  const std::vector<PlacedCell> placed = PlaceCells(textGbk, layout.cellPixels, &width);
  PreviewLineImage image = EmptyImage(width, layout.cellPixels);
  FaceStyle style;
  style.height = adjustment.height != 0 ? adjustment.height : static_cast<int>(layout.cellPixels);
  style.bold = face.bold;
  style.italic = face.italic;
  style.fallbackFace = face.fallbackGbk;
  style.matchFallback = face.matchFallback;
  const std::unique_ptr<GlyphDrawer> drawer = CreateGlyphDrawer(face.faceGbk, style);
  if (drawer == nullptr) return image;
  std::vector<uint8_t> cell(layout.cellBytes);
  for (const PlacedCell& character : placed) {
    if (!character.wide || !slots.SlotOf(character.code)) continue;  // the build draws only mapped slots
    std::fill(cell.begin(), cell.end(), 0);
    if (drawer->Draw(character.code, layout, cell.data(), adjustment.shift) == nullptr) continue;
    ToneCell(cell.data(), layout, adjustment.contrast, adjustment.weight);
    CopyCell(cell.data(), layout, character.x, image);
  }
  return image;
}

PreviewFace PreviewFaceFor(const BuildChoice& choice, const std::string& fallbackUtf8, bool matchFallback) {
  PreviewFace face;
  face.faceGbk = FaceNameForBuild(choice.face).value_or(std::string());
  face.bold = choice.bold;
  face.italic = choice.italic;
  face.fallbackGbk = FaceNameForBuild(fallbackUtf8).value_or(std::string());
  face.matchFallback = matchFallback;
  return face;
}

bool FaceInstalled(const std::string& familyUtf8) {
  const std::optional<std::string> name = FaceNameForBuild(familyUtf8);
  return name && !InstalledFamily(*name).empty();
}

std::string DefaultSampleText() {
  using namespace main_dialog;
  return GbkToUtf8(std::string(kPreviewText1) + kPreviewText2 + kPreviewText3);
}

int PreviewMagnification(int table) {
  return fontfile::kGlyphTables[table].cellPixels >= 64 ? 1 : 3;
}

uint32_t PreviewCellsPerLine(int table, int width) {
  const int cell = static_cast<int>(fontfile::kGlyphTables[table].cellPixels) * PreviewMagnification(table);
  return static_cast<uint32_t>(std::max(1, width / cell));
}

std::vector<PreviewLineImage> BeforeAndAfterRows(const std::vector<uint8_t>& before, const SlotFinder& slots,
                                                 const std::string& sampleUtf8, int table,
                                                 const PreviewFace& face, const TableAdjustment& adjustment,
                                                 uint32_t cellsPerLine) {
  const std::string sample = Utf8ToGbk(sampleUtf8.empty() ? DefaultSampleText() : sampleUtf8);
  std::vector<PreviewLineImage> rows;
  for (const std::string& line : WrapGbk(sample, cellsPerLine)) {
    rows.push_back(ReadTableLine(before, slots, line, table));
    rows.push_back(DrawTableLine(slots, line, table, face, adjustment));
  }
  return rows;
}

std::vector<std::string> WrapGbk(std::string_view textGbk, uint32_t cells) {
  std::vector<std::string> lines;
  const uint32_t halves = std::max<uint32_t>(cells, 1) * 2;
  std::string line;
  uint32_t used = 0;
  for (size_t i = 0; i < textGbk.size(); ++i) {
    const bool wide = static_cast<uint8_t>(textGbk[i]) >= 0x81 && i + 1 < textGbk.size();
    const uint32_t need = wide ? 2 : 1;
    if (used + need > halves) {
      lines.push_back(std::move(line));
      line.clear();
      used = 0;
    }
    line += textGbk.substr(i, need);
    if (wide) ++i;
    used += need;
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<uint8_t> BeforeFontFile(const std::string& path) {
  if (!path.empty() && !CheckGameFontFile(path)) {
    std::vector<uint8_t> bytes(fontfile::kFileSize);
    if (ReadFileBytes(path.c_str(), bytes.data(), 0, bytes.size()) == static_cast<int32_t>(bytes.size()))
      return bytes;
  }
  const std::string_view carried = CarriedData(kFontFileResource);
  return std::vector<uint8_t>(carried.begin(), carried.end());
}
