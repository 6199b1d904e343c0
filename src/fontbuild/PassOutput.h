// How far a glyph table pass has come, for front ends that draw their own progress.
#pragma once

#include <cstdint>

struct PassProgress {
  int kind;            // FontKind of the pass
  uint32_t slot;       // slots done so far
  uint32_t slotCount;  // slots in the file
};
