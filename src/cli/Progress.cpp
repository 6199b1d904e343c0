#include "cli/Progress.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli/CliMessages.h"
#include "cli/Printing.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/Messages.h"
#include "platform/TextCodes.h"
#include "platform/TextOutput.h"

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
    char bar[kBarWidth + 16];
    std::snprintf(bar, sizeof bar, "[%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
                  std::string(static_cast<size_t>(kBarWidth - filled), '.').c_str(), percent);
    const std::string pixels = table != nullptr ? std::to_string(table->cellPixels) : "?";
    PrintText("\r" + Text(Message::kProgressTable, {{"kind", std::to_string(progress.kind)}, {"pixels", pixels}}) +
              bar + (percent == 100 ? "\n" : ""));
    std::fflush(stdout);
  }

 private:
  int lastShown_ = -1;
};

// On a terminal the dots and the pass's closing line give way to the bar; anything else the pass
// says is a fatal message and goes to stderr, readable.
void TextBesideBar(const char* text) {
  if (std::strcmp(text, messages::kGlyphDrawn) == 0 || std::strcmp(text, messages::kPassDone) == 0) return;
  WriteText(stderr, "\n" + GbkToUtf8(text) + "\n");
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
      // The pass's texts as they are, in the stream's encoding like every other line of ours.
      output.text = [](const char* text) {
        WriteText(stdout, GbkToUtf8(text));
        std::fflush(stdout);
      };
      output.progress = nullptr;
      break;
    case OutputMode::kQuiet:
      output.text = [](const char*) {};
      output.progress = nullptr;
      break;
  }
}
