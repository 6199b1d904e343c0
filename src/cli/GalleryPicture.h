// The face gallery as one picture: a label line and the row's cells for each face, the cells magnified
// by a whole number, beige on the preview's dark band as the window shows them, with the cells drawn by
// another face underlined and those no build can draw boxed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fontbuild/FaceGallery.h"
#include "fontbuild/GalleryColours.h"

struct GalleryPictureRow {
  std::string labelGbk;  // drawn above the cells
  const GalleryRow* row = nullptr;
};

struct GalleryPicture {
  std::string legendGbk;  // drawn at the top
  std::vector<GalleryPictureRow> rows;
  std::string footnoteGbk;  // drawn below the rows when there is one: the faces left out
  int magnification = 1;  // whole pixels a cell pixel takes
};

// The picture's PNG bytes (RGB).
std::vector<uint8_t> EncodeGalleryPicture(const GalleryPicture& picture);

// A row's cells go on over lines of at most this many whole cells, so that a long sample stays as wide as
// a common screen.
inline constexpr uint32_t kGalleryLineCells = 20;

// The picture stays within these pixels whatever the sample, the names and the number of faces: a label
// wider than the picture is cut at its edge, and no more rows are drawn than fit its height.
inline constexpr uint32_t kGalleryPictureMaxWidth = 1920;
inline constexpr uint32_t kGalleryPictureMaxHeight = 32000;

// How many rows (the current font's included) a picture of this sample, table and magnification holds
// within kGalleryPictureMaxHeight, with room for a footnote: every row holds the same cells, so every
// row is as high.
size_t GalleryPictureRowsThatFit(const std::string& sampleGbk, int table, int magnification);

// Where each piece of a row's image lies in the picture, for those who read it back.
struct GalleryPictureLine {
  uint32_t fromX = 0;  // the row image's columns [fromX, toX) ...
  uint32_t toX = 0;
  uint32_t left = 0;   // ... drawn from here, magnified
  uint32_t top = 0;
};
struct GalleryPictureLayout {
  std::vector<std::vector<GalleryPictureLine>> rows;  // the rows that fit, from the first
  uint32_t footnoteTop = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};
GalleryPictureLayout LayOutGalleryPicture(const GalleryPicture& picture);
