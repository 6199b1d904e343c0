// What both views of the face gallery (字体一览) decide alike, without a toolkit: the request for the
// table and style the window shows, each row's label, how a row wraps at the list's width and where its
// lines and marks are drawn, which rows are drawn first for the lines in view, and the face a selected row
// chooses. The colours are the gallery's own (fontbuild/GalleryColours.h), shared with the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MainDialogRouting.h"
#include "fontbuild/FaceGallery.h"
#include "fontbuild/GalleryColours.h"

inline constexpr int kGalleryTableCount = 3;  // 20, 24 and 64 px
inline constexpr int kGalleryFirstTable = 1;  // 24 px: the table the game shows most

// The table switch's item: "24 像素".
std::string GalleryTableName(int table);

// How every row is drawn for the opening's choice (its sample or the three preview lines, the table's
// size and shift, its fallback face, the file the saves start from) in that table and style.
GalleryRequest GalleryRequestFor(const GalleryOpening& opening, int table, bool bold, bool italic);

// The line below the list when the font file holds more faces than a gallery shows (UTF-8); empty when
// none is left out.
std::string GalleryFacesLeftOutLine(const GalleryFaceList& list, const std::string& fontFile);

// The rows before any is drawn: the current font first, then each face under its name.
std::vector<GalleryRow> UndrawnGalleryRows(const std::vector<GalleryFace>& faces);

// A row's label (UTF-8): the face's name, then what it lacks once drawn, 正在画…… until then, or why it
// failed; 游戏现在的字体 for the first row.
std::string GalleryRowLabel(const GalleryRow& row, bool drawn);

// ---- A row's place and pixels ----
inline constexpr int kGalleryRowPadding = 4;
inline constexpr int kGalleryLabelHeight = 18;
inline constexpr int kGalleryMarkHeight = 3;  // below the cells: room for the fallback line

// Whole-number magnification: 20 and 24 px ×2, 64 px ×1.
int GalleryMagnification(int table);
// A table's cell side on screen, magnified.
int GalleryCellPixels(int table);

// How every row of a gallery is laid out in a list of that width: each row holds the sample's cells, so
// every row wraps into the same lines and the list's lines are all as high.
struct GalleryListShape {
  uint32_t cellsPerLine = 1;  // whole magnified cells within the list's width, padding off; at least 1
  size_t lines = 1;           // the lines a row's cells take
  int rowHeight = 0;          // label, the lines of cells each with the fallback line's room, padding
  bool operator==(const GalleryListShape&) const = default;
};
uint32_t GalleryCellsPerLine(int table, int listWidth);
int GalleryRowHeight(int table, size_t lines);
GalleryListShape GalleryListShapeFor(const std::string& sampleGbk, int table, int listWidth);

// Where a row's pieces are drawn in its list line: the image's columns [piece.fromX, piece.toX) magnified
// from (left, top).
struct GalleryLinePlace {
  GalleryPiece piece;
  int left = 0;
  int top = 0;
  bool operator==(const GalleryLinePlace&) const = default;
};
std::vector<GalleryLinePlace> GalleryLinePlaces(const GalleryRow& row, int table, uint32_t cellsPerLine);

// Where a marked cell (drawn by another face, or by none) shows its mark in the list line: the cell's
// box on screen, on the line its piece is drawn on. Unmarked cells have none.
struct GalleryMarkPlace {
  GalleryMark mark = GalleryMark::kOwn;
  int left = 0, top = 0, width = 0, height = 0;  // the cell's box; the fallback line goes below it
  bool operator==(const GalleryMarkPlace&) const = default;
};
std::vector<GalleryMarkPlace> GalleryMarkPlaces(const GalleryRow& row, int table, uint32_t cellsPerLine);

// ---- The list ----

// The gallery rows of the list's lines [first, end) in view, in the list's order: drawn before the others.
std::vector<size_t> GalleryRowsInView(const std::vector<size_t>& order, size_t first, size_t end);

// The face a gallery row chooses, in the gallery's style for an installed face (a file's face is taken as
// the file draws it); nothing for the first row (the game's font is no face) or a row beyond the faces.
std::optional<GalleryChoice> GalleryChoiceFor(const std::vector<GalleryFace>& faces, size_t row, bool bold,
                                              bool italic);

// The gallery row of the face the opening's choice has, selected when the gallery opens; nothing when the
// choice has no face the gallery lists.
std::optional<size_t> GalleryRowOfChoice(const std::vector<GalleryFace>& faces, const BuildChoice& choice);

// The list line to select in a new order: the row selected before when the order still holds it, else the
// row of the opening's face, else the first face after the current font; nothing in an empty list.
std::optional<size_t> GalleryLineToSelect(const std::vector<size_t>& order, std::optional<size_t> selectedRow,
                                          std::optional<size_t> choiceRow);
