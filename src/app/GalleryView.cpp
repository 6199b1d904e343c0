#include "app/GalleryView.h"

#include <algorithm>

#include "app/MainDialogTemplate.h"
#include "app/TablePreview.h"
#include "app/WindowWords.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/TextCodes.h"

using W = WindowWord;

std::string GalleryTableName(int table) {
  const int clamped = std::clamp(table, 0, kGalleryTableCount - 1);
  return WindowText(W::kGalleryTable, {{"pixels", std::to_string(fontfile::kGlyphTables[clamped].cellPixels)}});
}

GalleryRequest GalleryRequestFor(const GalleryOpening& opening, int table, bool bold, bool italic) {
  const BuildChoice& choice = opening.choice;
  GalleryRequest request;
  request.sampleGbk = Utf8ToGbk(choice.sample.empty() ? DefaultSampleText() : choice.sample);
  request.table = std::clamp(table, 0, kGalleryTableCount - 1);
  request.adjustment = choice.tables[static_cast<size_t>(request.table)];
  request.bold = bold;
  request.italic = italic;
  request.fallbackFaceGbk = FaceNameForBuild(choice.fallback).value_or(std::string());
  request.fallbackMatch = choice.fallbackMatch;
  request.baseFile = BeforeFontFile(opening.beforeFile);
  return request;
}

std::vector<GalleryRow> UndrawnGalleryRows(const std::vector<GalleryFace>& faces) {
  std::vector<GalleryRow> rows(1);
  rows[0].currentFont = true;
  for (const GalleryFace& face : faces) {
    GalleryRow row;
    row.face = face;
    row.preferredName = GalleryRowName(face);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string GalleryRowLabel(const GalleryRow& row, bool drawn) {
  const std::string name = row.currentFont ? Words(W::kGalleryCurrentFont) : row.preferredName;
  if (row.failure) {
    return WindowText(W::kGalleryFailed, {{"name", name}, {"reason", GbkToUtf8(DescribeFailureGbk(*row.failure))}});
  }
  if (!drawn) return WindowText(W::kGalleryDrawing, {{"name", name}});
  if (row.currentFont) return name;
  return WindowText(W::kGalleryLacks, {{"name", name}, {"count", std::to_string(row.lacking)}});
}

int GalleryMagnification(int table) {
  return table == 2 ? 1 : 2;
}

int GalleryCellPixels(int table) {
  const int clamped = std::clamp(table, 0, kGalleryTableCount - 1);
  return static_cast<int>(fontfile::kGlyphTables[clamped].cellPixels) * GalleryMagnification(clamped);
}

int GalleryRowHeight(int table) {
  return 2 * kGalleryRowPadding + kGalleryLabelHeight + GalleryCellPixels(table) + kGalleryMarkHeight;
}

GalleryColour GalleryPixel(uint8_t level) {
  using namespace main_dialog;
  const int weight = std::min<int>(level, 15);
  const auto mix = [weight](int under, int over) {
    return static_cast<uint8_t>((under * (15 - weight) + over * weight + 7) / 15);
  };
  return {mix(kGalleryBand.red, RedOf(kPreviewTextColour)), mix(kGalleryBand.green, GreenOf(kPreviewTextColour)),
          mix(kGalleryBand.blue, BlueOf(kPreviewTextColour))};
}

std::vector<size_t> GalleryRowsInView(const std::vector<size_t>& order, size_t first, size_t end) {
  end = std::min(end, order.size());
  if (first >= end) return {};
  return std::vector<size_t>(order.begin() + static_cast<std::ptrdiff_t>(first),
                             order.begin() + static_cast<std::ptrdiff_t>(end));
}

std::optional<GalleryChoice> GalleryChoiceFor(const std::vector<GalleryFace>& faces, size_t row, bool bold,
                                              bool italic) {
  if (row == 0 || row > faces.size()) return std::nullopt;
  const GalleryFace& face = faces[row - 1];
  const bool installed = face.fontFile.empty();
  return GalleryChoice{face.family, face.fontFile, face.faceIndex, bold && installed, italic && installed};
}

std::optional<size_t> GalleryRowOfChoice(const std::vector<GalleryFace>& faces, const BuildChoice& choice) {
  for (size_t i = 0; i < faces.size(); ++i) {
    const GalleryFace& face = faces[i];
    const bool same = choice.fontFile.empty()
                          ? face.fontFile.empty() && !choice.face.empty() && face.family == choice.face
                          : face.fontFile == choice.fontFile && face.faceIndex == choice.faceIndex;
    if (same) return i + 1;
  }
  return std::nullopt;
}

std::optional<size_t> GalleryLineToSelect(const std::vector<size_t>& order, std::optional<size_t> selectedRow,
                                          std::optional<size_t> choiceRow) {
  for (const std::optional<size_t>& wanted : {selectedRow, choiceRow}) {
    if (!wanted) continue;
    const auto found = std::find(order.begin(), order.end(), *wanted);
    if (found != order.end()) return static_cast<size_t>(found - order.begin());
  }
  if (order.empty()) return std::nullopt;
  return order.size() > 1 ? 1 : 0;
}
