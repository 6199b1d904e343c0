// What both views of the face gallery (字体一览) decide alike, without a toolkit: the request for the
// table and style the window shows, each row's label, how large a row is drawn, in which colours, which
// rows are drawn first for the lines in view, and the face a selected row chooses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MainDialogRouting.h"
#include "fontbuild/FaceGallery.h"

inline constexpr int kGalleryTableCount = 3;  // 20, 24 and 64 px
inline constexpr int kGalleryFirstTable = 1;  // 24 px: the table the game shows most

// The table switch's item: "24 像素".
std::string GalleryTableName(int table);

// How every row is drawn for the opening's choice (its sample or the three preview lines, the table's
// size and shift, its fallback face, the file the saves start from) in that table and style.
GalleryRequest GalleryRequestFor(const GalleryOpening& opening, int table, bool bold, bool italic);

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
// A list line: label, magnified cells, the fallback line, padding above and below.
int GalleryRowHeight(int table);

struct GalleryColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const GalleryColour&) const = default;
};
inline constexpr GalleryColour kGalleryBand = {14, 11, 18};  // the main window's dark band
inline constexpr GalleryColour kGallerySelectedBand = {0x30, 0x40, 0x60};
inline constexpr GalleryColour kGalleryLabelInk = {0xD0, 0xD0, 0xD0};
inline constexpr GalleryColour kGalleryFallbackMark = {0x5C, 0x9E, 0xE6};  // a line under the cell
inline constexpr GalleryColour kGalleryNoFaceMark = {0xE0, 0x48, 0x48};    // a frame round it
inline constexpr GalleryColour kGalleryNoPlaceMark = {0x80, 0x80, 0x80};   // a frame round it

// A cell pixel of grey level 0..15: the preview's beige weighing level/15 over the band, rounded.
GalleryColour GalleryPixel(uint8_t level);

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
