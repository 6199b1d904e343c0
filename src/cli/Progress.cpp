#include "cli/Progress.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fontbuild/FontFileLayout.h"
#include "fontbuild/Messages.h"
#include "platform/TextCodes.h"

namespace {

constexpr int kBarWidth = 40;

// Redraws the bar only when what it shows changes.
class ProgressBar {
 public:
  void Draw(const PassProgress& progress) {
    const int percent = progress.slotCount == 0 ? 100 : static_cast<int>(100ull * progress.slot / progress.slotCount);
    const int shown = progress.kind * 1000 + percent;
    if (shown == lastShown_) return;
    lastShown_ = shown;
    const fontfile::GlyphTable* table = fontfile::GlyphTableForKind(progress.kind);
    const int filled = percent * kBarWidth / 100;
    std::fprintf(stdout, "\rtable %d (%2u px) [%s%s] %3d%%", progress.kind, table != nullptr ? table->cellPixels : 0,
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kBarWidth - filled), '.').c_str(), percent);
    if (percent == 100) std::fputc('\n', stdout);
    std::fflush(stdout);
  }

 private:
  int lastShown_ = -1;
};

// On a terminal the dots and the pass's closing line give way to the bar; anything else the pass
// says is a fatal message and goes to stderr, readable.
void TextBesideBar(const char* text) {
  if (std::strcmp(text, messages::kGlyphDrawn) == 0 || std::strcmp(text, messages::kPassDone) == 0) return;
  std::fprintf(stderr, "\n%s\n", GbkToUtf8(text).c_str());
}

}  // namespace

void SetOutputMode(BuildOutput& output, OutputMode mode) {
  switch (mode) {
    case OutputMode::kProgressBar: {
      auto bar = std::make_shared<ProgressBar>();
      output.text = &TextBesideBar;
      output.progress = [bar](const PassProgress& progress) { bar->Draw(progress); };
      break;
    }
    case OutputMode::kPassThrough:
      output.text = nullptr;  // the pass writes to standard output itself
      output.progress = nullptr;
      break;
    case OutputMode::kQuiet:
      output.text = [](const char*) {};
      output.progress = nullptr;
      break;
  }
}
