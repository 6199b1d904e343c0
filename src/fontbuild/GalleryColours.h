// The face gallery's colours, alike in every view of it (both windows and the command line's picture):
// the preview's beige on the main window's dark band, and the marks of cells no face of the row drew.
#pragma once

#include <algorithm>
#include <cstdint>

struct GalleryColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const GalleryColour&) const = default;
};

inline constexpr GalleryColour kGalleryBand = {14, 11, 18};           // the main window's dark band
inline constexpr GalleryColour kGalleryInk = {0xEE, 0xDE, 0xCE};      // the preview's beige
inline constexpr GalleryColour kGallerySelectedBand = {0x30, 0x40, 0x60};
inline constexpr GalleryColour kGalleryLabelInk = {0xD0, 0xD0, 0xD0};
// A line under a cell another face drew, a frame round one no face has, and round one the game has no cell for.
inline constexpr GalleryColour kGalleryFallbackMark = {0x5C, 0x9E, 0xE6};
inline constexpr GalleryColour kGalleryNoFaceMark = {0xE0, 0x48, 0x48};
inline constexpr GalleryColour kGalleryNoPlaceMark = {0x80, 0x80, 0x80};

// `over` weighing `weight` of `full` (above 0) over `under`, rounded to the nearest.
constexpr GalleryColour GalleryMix(GalleryColour under, GalleryColour over, int weight, int full) {
  weight = std::clamp(weight, 0, full);
  const auto mix = [weight, full](int a, int b) {
    return static_cast<uint8_t>((a * (full - weight) + b * weight + full / 2) / full);
  };
  return {mix(under.red, over.red), mix(under.green, over.green), mix(under.blue, over.blue)};
}

// A cell pixel of grey level 0..15: the beige weighing level/15 over the band.
constexpr GalleryColour GalleryPixel(uint8_t level) {
  return GalleryMix(kGalleryBand, kGalleryInk, level, 15);
}
