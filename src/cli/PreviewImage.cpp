/*
 * Takes every step-th slot from the first: 10 slots with a count of 4 give step 2 and positions 0,
 * 2, 4, 6.
 */
#include "cli/PreviewImage.h"

std::vector<uint32_t> PickPreviewSlots(const std::vector<uint32_t>& drawnSlots, size_t count) {
  std::vector<uint32_t> picked;
  if (drawnSlots.empty() || count == 0) return picked;
  const size_t step = drawnSlots.size() > count ? drawnSlots.size() / count : 1;
  for (size_t i = 0; i < drawnSlots.size() && picked.size() < count; i += step) picked.push_back(drawnSlots[i]);
  return picked;
}
