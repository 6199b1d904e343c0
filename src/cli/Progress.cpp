#include "cli/Progress.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "fontbuild/Messages.h"
#include "fontbuild/PassOutput.h"
#include "platform/MessageBoxSink.h"
#include "util/Gbk.h"

namespace {

constexpr int kBarWidth = 40;
int g_lastShown = -1;

void DrawBar(const PassProgress& progress) {
  const int percent = progress.slotCount == 0 ? 100 : static_cast<int>(100ull * progress.slot / progress.slotCount);
  const int shown = progress.kind * 1000 + percent;
  if (shown == g_lastShown) return;
  g_lastShown = shown;
  static const int kHeights[] = {0, 20, 24, 64};
  const int filled = percent * kBarWidth / 100;
  std::fprintf(stdout, "\rtable %d (%2d px) [%s%s] %3d%%", progress.kind,
               progress.kind >= 1 && progress.kind <= 3 ? kHeights[progress.kind] : 0,
               std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(kBarWidth - filled), '.').c_str(), percent);
  if (percent == 100) std::fputc('\n', stdout);
  std::fflush(stdout);
}

// On a terminal the dots and the pass's closing line give way to the bar; anything else the pass
// says is a fatal message and goes to stderr, readable.
void TextBesideBar(const char* text) {
  if (std::strcmp(text, messages::kGlyphDrawn) == 0 || std::strcmp(text, messages::kPassDone) == 0) return;
  std::fprintf(stderr, "\n%s\n", GbkToUtf8(text).c_str());
}

void Silent(const char*) {}

int StderrBox(const char* text, const char* caption, UINT) {
  std::fprintf(stderr, "%s: %s\n", GbkToUtf8(caption).c_str(), GbkToUtf8(text).c_str());
  return IDOK;
}

int SilentBox(const char*, const char*, UINT) { return IDOK; }

}  // namespace

void InstallBuildOutput(OutputMode mode) {
  switch (mode) {
    case OutputMode::kProgressBar:
      SetPassOutput(&TextBesideBar, &DrawBar);
      SetMessageBoxSink(&StderrBox);
      break;
    case OutputMode::kPassThrough:
      SetPassOutput(nullptr, nullptr);
      SetMessageBoxSink(&StderrBox);
      break;
    case OutputMode::kQuiet:
      SetPassOutput(&Silent, nullptr);
      SetMessageBoxSink(&SilentBox);
      break;
  }
}
