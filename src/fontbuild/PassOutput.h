// Where the glyph table pass reports: its text (GBK bytes, standard output by default) and,
// for front ends that draw their own progress, the slot it has reached.
#pragma once

#include <cstdint>

struct PassProgress {
  int kind;            // FontKind of the pass
  uint32_t slot;       // slots done so far
  uint32_t slotCount;  // slots in the file
};

using PassTextSink = void (*)(const char* text);
using PassProgressSink = void (*)(const PassProgress& progress);

// Null text sink: standard output. Null progress sink: none.
void SetPassOutput(PassTextSink text, PassProgressSink progress);

void PassPrint(const char* text);
void PassReportProgress(const PassProgress& progress);
