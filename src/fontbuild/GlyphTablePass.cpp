// One glyph table pass: redraw every mapped code cell of one table of the font file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/GlyphStyle.h"
#include "fontbuild/GlyphTone.h"
#include "fontbuild/Messages.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"

namespace {

// What a pass reports, and whether it should stop or fail on purpose.
class PassSinks {
 public:
  explicit PassSinks(const BuildOutput* output) : output_(output) {}
  void Print(const char* text) const { PrintPassText(output_, text); }
  void Progress(const PassProgress& progress) const {
    if (output_ != nullptr && output_->progress) output_->progress(progress);
  }
  bool StopRequested() const { return output_ != nullptr && output_->stopRequested && output_->stopRequested(); }
  uint32_t Injected(BuildOperation operation, int kind) const {
    return output_ != nullptr ? InjectedFailure(*output_, operation, kind) : 0;
  }

 private:
  const BuildOutput* output_;
};

// Redraws every mapped code cell of one table in the image: each character from the pass's face when it
// has it, else from the first fallback face that has it, moved down by the request's shift, then toned
// by its contrast and weight. False when the pass was asked to stop.
bool RedrawTable(uint8_t* image, const fontfile::GlyphTable& table, HMCStringDict& codeMap, HMCStringDict& variantMap,
                 GlyphDrawer& drawer, const GlyphPassRequest& request, const PassSinks& sinks, TableReport& report) {
  const int32_t shift = request.shift;
  const uint32_t slotCount = fontfile::CodeCountOf(image);
  for (uint32_t slot = 0; slot < slotCount; ++slot) {
    if (sinks.StopRequested()) return false;
    sinks.Progress(PassProgress{table.kind, slot, slotCount});
    const uint32_t code = CharacterForSlot(image + fontfile::kCodeTableOffset, slot, codeMap, variantMap);
    if (code == 0) continue;
    uint8_t* cell = image + fontfile::CodeCellOffset(table, slot);
    const PassFace* face = drawer.Draw(code, table, cell, shift);
    if (face == nullptr) {
      std::vector<uint32_t>& missing = report.missingCodes;
      if (std::find(missing.begin(), missing.end(), code) == missing.end()) missing.push_back(code);
      continue;
    }
    ToneCell(cell, table, request.contrast, request.weight);
    if (face != &drawer.primary()) {
      ++report.fallbackFaces[face->family];
      report.fallbackDrawing[face->family] = {face->height, FaceShift(*face, table, shift)};
    }
    sinks.Print(messages::kGlyphDrawn);
    ++report.glyphsDrawn;
    report.drawnSlots.push_back(slot);
  }
  sinks.Progress(PassProgress{table.kind, slotCount, slotCount});
  return true;
}

// Loads one map; a map that cannot be loaded fails the pass, since drawing without it would write a
// font that only looks finished.
std::optional<BuildFailure> LoadMap(HMCStringDict& map, const std::string& path, bool isVariantMap,
                                    BuildOperation operation, const GlyphPassRequest& request,
                                    const PassSinks& sinks) {
  if (sinks.Injected(operation, request.kind) == 0 && map.LoadFromTXTFileA(path.c_str()) > 0) return std::nullopt;
  return BuildFailure{.kind = FailureKind::kMapUnloadable, .subject = path, .isVariantMap = isVariantMap};
}

// The pass over the request's image; the table is in the image when it returns nothing.
std::optional<BuildFailure> RunPass(const GlyphPassRequest& request, const PassSinks& sinks, TableReport& report) {
  HMCStringDict codeMap;
  HMCStringDict variantMap;
  const fontfile::GlyphTable* table = fontfile::GlyphTableForKind(request.kind);
  if (table == nullptr) {
    sinks.Print(messages::kBadFontKind);
    return BuildFailure{.kind = FailureKind::kBadTableKind, .table = request.kind};
  }
  uint8_t* image = request.image;
  if (const uint32_t count = image != nullptr ? fontfile::CodeCountOf(image) : 0;
      count != fontfile::kCodeCount) {
    sinks.Print(messages::kBadFontFile);
    return BuildFailure{
        .kind = FailureKind::kWrongCodeCount, .subject = request.fontFilePath, .codeCount = count};
  }
  if (auto failure =
          LoadMap(codeMap, request.codeMapPath, false, BuildOperation::kPassLoadCodeMap, request, sinks)) {
    return failure;
  }
  if (auto failure = LoadMap(variantMap, request.variantMapPath, true, BuildOperation::kPassLoadVariantMap,
                             request, sinks)) {
    return failure;
  }

  std::unique_ptr<PassFace> primary =
      CreatePassFace(request.faceName, request.height, request.bold, request.italic);
  if (primary == nullptr) {
    sinks.Print(messages::kFontCreationFailed);
    return BuildFailure{.kind = FailureKind::kFontCreation, .subject = request.faceName};
  }
  if (primary->dc == nullptr) {
    sinks.Print(messages::kMemoryDcFailed);
    return BuildFailure{.kind = FailureKind::kDrawingContext};
  }
  report.matchedFace = primary->family;

  GlyphDrawer drawer(request.faceName, std::move(primary),
                     FaceStyle{request.height, request.bold, request.italic, request.fallbackFace,
                               request.fallbackMatch});
  if (!RedrawTable(image, *table, codeMap, variantMap, drawer, request, sinks, report)) {
    return BuildFailure{.kind = FailureKind::kStopped};
  }
  if (report.glyphsDrawn == 0) {
    return BuildFailure{
        .kind = FailureKind::kNothingDrawn, .subject = request.faceName, .table = request.kind};
  }
  return std::nullopt;
}

}  // namespace

void PrintPassText(const BuildOutput* output, const char* text) {
  // The pass's lines are GBK where they are printed; most of them are a single dot.
  const bool ascii = std::all_of(text, text + std::strlen(text), [](char c) { return (c & 0x80) == 0; });
  const std::string gbk = ascii ? std::string() : Utf8ToGbk(text);
  const char* printed = ascii ? text : gbk.c_str();
  if (output != nullptr && output->text) {
    output->text(printed);
  } else {
    std::fputs(printed, stdout);
    std::fflush(stdout);
  }
}

bool RunGlyphTablePass(const GlyphPassRequest& request, TableReport& report) {
  report = TableReport{};
  report.kind = request.kind;
  const PassSinks sinks(request.output);
  report.failure = RunPass(request, sinks, report);
  report.written = !report.failure;
  return report.written;
}
