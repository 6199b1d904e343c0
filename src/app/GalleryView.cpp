/*
 * Works out, as plain values, what a gallery of faces asks to have drawn, how its rows are
 * labelled and measured, and which row is selected. The sample is cut into pieces that fit the
 * list's width; line places put those pieces on screen, and mark places are derived from the line
 * places, so both follow the same wrapping. Gallery row 0 is the current font and row i + 1 is
 * faces[i], a numbering the choice and selection functions depend on. Nothing is remembered
 * between calls.
 */
#include "app/GalleryView.h"

#include <algorithm>

#include "app/MainDialogTemplate.h"
#include "app/TablePreview.h"
#include "app/WindowWords.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/Paths.h"
#include "platform/TextCodes.h"
#include "util/VisibleText.h"

using W = WindowWord;

// The gallery's ink is the preview's: one beige, whichever view shows it.
static_assert(kGalleryInk == GalleryColour{main_dialog::RedOf(main_dialog::kPreviewTextColour),
                                           main_dialog::GreenOf(main_dialog::kPreviewTextColour),
                                           main_dialog::BlueOf(main_dialog::kPreviewTextColour)});

std::string GalleryTableName(int table) {
  // The index subscripts kGlyphTables, so it is clamped first: -1 names table 0 and 7 names table
  // 2.
  const int clamped = std::clamp(table, 0, kGalleryTableCount - 1);
  return WindowText(W::kGalleryTable, {{"pixels", std::to_string(fontfile::kGlyphTables[clamped].cellPixels)}});
}

GalleryRequest GalleryRequestFor(const GalleryOpening& opening, int table, bool bold, bool italic) {
  const BuildChoice& choice = opening.choice;
  GalleryRequest request;
  // The choice holds UTF-8 while the request takes GBK, so the default sample is converted as
  // well.
  request.sampleGbk = Utf8ToGbk(choice.sample.empty() ? DefaultSampleText() : choice.sample);
  request.table = std::clamp(table, 0, kGalleryTableCount - 1);
  // Reads the clamped index, not the argument, so the adjustment belongs to the table requested.
  request.adjustment = choice.tables[static_cast<size_t>(request.table)];
  request.bold = bold;
  request.italic = italic;
  // When no build name results for the fallback face, the request carries an empty one.
  request.fallbackFaceGbk = FaceNameForBuild(choice.fallback).value_or(std::string());
  request.fallbackMatch = choice.fallbackMatch;
  request.baseFile = BeforeFontFile(opening.beforeFile);
  return request;
}

std::string GalleryFacesLeftOutLine(const GalleryFaceList& list, const std::string& fontFile) {
  if (list.fileFacesLeftOut == 0) return {};
  // Only the last path component is shown. u8string() yields char8_t in C++20, hence the copy into
  // a std::string below.
  const std::u8string name = FileSystemPath(fontFile).filename().u8string();
  return WindowText(W::kGalleryFacesLeftOut,
                    {{"file", VisibleText(std::string(name.begin(), name.end()))},
                     {"faces", std::to_string(list.fileFaces)},
                     {"shown", std::to_string(list.fileFaces - list.fileFacesLeftOut)},
                     {"count", std::to_string(list.fileFacesLeftOut)}});
}

// Row 0 keeps a default face, so later code must tell it by currentFont. The faces follow in their
// given order, which keeps row i + 1 tied to faces[i].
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
  // Tested before drawn, so a failed row gives its reason even if it is passed as undrawn.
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
  // Gives 40, 48 and 64 screen pixels for tables 0, 1 and 2. Magnification takes the clamped
  // index, so table 5 is measured as 64 px at ×1.
  return static_cast<int>(fontfile::kGlyphTables[clamped].cellPixels) * GalleryMagnification(clamped);
}

uint32_t GalleryCellsPerLine(int table, int listWidth) {
  // At width 400, table 1 fits (400 - 8) / 48 = 8 cells. A list narrower than one cell still gets
  // 1, which also keeps a negative result out of the unsigned cast.
  return static_cast<uint32_t>(std::max(1, (listWidth - 2 * kGalleryRowPadding) / GalleryCellPixels(table)));
}

int GalleryRowHeight(int table, size_t lines) {
  // Two lines of table 1 take 8 + 18 + 2 × (48 + 3) = 128 pixels. Zero lines count as one, so a
  // row never shrinks to its label.
  const int line = GalleryCellPixels(table) + kGalleryMarkHeight;
  return 2 * kGalleryRowPadding + kGalleryLabelHeight + static_cast<int>(std::max<size_t>(lines, 1)) * line;
}

GalleryListShape GalleryListShapeFor(const std::string& sampleGbk, int table, int listWidth) {
  GalleryListShape shape;
  shape.cellsPerLine = GalleryCellsPerLine(table, listWidth);
  // Wraps the sample text itself, so the row height is known before any row has been drawn.
  shape.lines = GalleryRowPieces(sampleGbk, table, shape.cellsPerLine).size();
  shape.rowHeight = GalleryRowHeight(table, shape.lines);
  return shape;
}

std::vector<GalleryLinePlace> GalleryLinePlaces(const GalleryRow& row, int table, uint32_t cellsPerLine) {
  std::vector<GalleryLinePlace> places;
  // In table 1 the first line starts at 4 + 18 = 22 and the next at 73. The step must equal the
  // line height in GalleryRowHeight, or the lines would outgrow their row.
  int top = kGalleryRowPadding + kGalleryLabelHeight;
  for (const GalleryPiece& piece : GalleryRowPieces(row, cellsPerLine)) {
    places.push_back({piece, kGalleryRowPadding, top});
    top += GalleryCellPixels(table) + kGalleryMarkHeight;
  }
  return places;
}

std::vector<GalleryMarkPlace> GalleryMarkPlaces(const GalleryRow& row, int table, uint32_t cellsPerLine) {
  const int scale = GalleryMagnification(table);
  const int cell = GalleryCellPixels(table);
  const std::vector<GalleryLinePlace> lines = GalleryLinePlaces(row, table, cellsPerLine);
  std::vector<GalleryMarkPlace> marks;
  for (const GalleryCell& placed : row.cells) {
    if (placed.mark == GalleryMark::kOwn || placed.mark == GalleryMark::kHalfWidth) continue;
    // Pieces are half-open, so a cell at x = 192 belongs to the piece starting there, not to the
    // one ending there.
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const GalleryLinePlace& each) {
      return placed.x >= each.piece.fromX && placed.x < each.piece.toX;
    });
    if (line == lines.end()) continue;  // beyond the image: nothing drawn there to mark
    // Cell positions are unmagnified image columns. In table 1, x = 216 in a piece from 192 lands
    // at 4 + 24 × 2 = 52; the box is 48 wide, or 24 for a cell that is not wide.
    marks.push_back({placed.mark, line->left + static_cast<int>(placed.x - line->piece.fromX) * scale, line->top,
                     placed.wide ? cell : cell / 2, cell});
  }
  return marks;
}

std::vector<size_t> GalleryRowsInView(const std::vector<size_t>& order, size_t first, size_t end) {
  // Clamped before the comparison, so a view reaching past the list is cut short and one starting
  // past it gives nothing.
  end = std::min(end, order.size());
  if (first >= end) return {};
  return std::vector<size_t>(order.begin() + static_cast<std::ptrdiff_t>(first),
                             order.begin() + static_cast<std::ptrdiff_t>(end));
}

std::optional<GalleryChoice> GalleryChoiceFor(const std::vector<GalleryFace>& faces, size_t row, bool bold,
                                              bool italic) {
  // Row 0 has to be refused before the subscript, since row - 1 would wrap around in size_t.
  if (row == 0 || row > faces.size()) return std::nullopt;
  const GalleryFace& face = faces[row - 1];
  const bool installed = face.fontFile.empty();
  return GalleryChoice{face.family, face.fontFile, face.faceIndex, bold && installed, italic && installed};
}

std::optional<size_t> GalleryRowOfChoice(const std::vector<GalleryFace>& faces, const BuildChoice& choice) {
  for (size_t i = 0; i < faces.size(); ++i) {
    const GalleryFace& face = faces[i];
    // An installed choice skips faces from files even when the family agrees, and an empty face
    // name matches none. A file choice compares path and face index and ignores the family.
    const bool same = choice.fontFile.empty()
                          ? face.fontFile.empty() && !choice.face.empty() && face.family == choice.face
                          : face.fontFile == choice.fontFile && face.faceIndex == choice.faceIndex;
    if (same) return i + 1;
  }
  return std::nullopt;
}

std::optional<size_t> GalleryLineToSelect(const std::vector<size_t>& order, std::optional<size_t> selectedRow,
                                          std::optional<size_t> choiceRow) {
  // Tried in order of preference; a row that is unset or absent from the order passes on to the
  // next.
  for (const std::optional<size_t>& wanted : {selectedRow, choiceRow}) {
    if (!wanted) continue;
    const auto found = std::find(order.begin(), order.end(), *wanted);
    if (found != order.end()) return static_cast<size_t>(found - order.begin());
  }
  if (order.empty()) return std::nullopt;
  return order.size() > 1 ? 1 : 0;
}
