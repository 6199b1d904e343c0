/*
 * Sends a pass's text and progress to two replaceable sinks shared by the whole program; without
 * one, text goes to standard output and progress is dropped.
 */
#include "fontbuild/PassOutput.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintToStandardOutput(const char* text) {
  std::fwrite(text, 1, std::strlen(text), stdout);
  // Shows text without a line end at once.
  std::fflush(stdout);
}

PassTextSink g_text = &PrintToStandardOutput;
PassProgressSink g_progress = nullptr;

}  // namespace

void SetPassOutput(PassTextSink text, PassProgressSink progress) {
  g_text = text != nullptr ? text : &PrintToStandardOutput;
  g_progress = progress;
}

void PassPrint(const char* text) { g_text(text); }

void PassReportProgress(const PassProgress& progress) {
  if (g_progress != nullptr) g_progress(progress);
}
