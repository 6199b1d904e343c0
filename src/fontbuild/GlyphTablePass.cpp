// One glyph table pass: redraw every mapped code cell of one table of the font file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/GlyphStyle.h"
#include "fontbuild/Messages.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"

namespace {

// What a pass reports, and whether it should stop or fail on purpose.
class PassSinks {
 public:
  explicit PassSinks(const BuildOutput* output) : output_(output) {}
  void Print(const char* text) const {
    if (output_ != nullptr && output_->text) {
      output_->text(text);
    } else {
      std::fputs(text, stdout);
      std::fflush(stdout);
    }
  }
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
// has it, else from the first fallback face that has it, moved down by `shift` rows. False when the pass
// was asked to stop.
bool RedrawTable(uint8_t* image, const fontfile::GlyphTable& table, HMCStringDict& codeMap, HMCStringDict& variantMap,
                 const PassFace& primary, FallbackFaces& fallbacks, int32_t shift, const PassSinks& sinks,
                 TableReport& report) {
  const uint32_t slotCount = fontfile::CodeCountOf(image);
  for (uint32_t slot = 0; slot < slotCount; ++slot) {
    if (sinks.StopRequested()) return false;
    sinks.Progress(PassProgress{table.kind, slot, slotCount});
    const uint32_t code = CharacterForSlot(image + fontfile::kCodeTableOffset, slot, codeMap, variantMap);
    if (code == 0) continue;
    const PassFace* face = FaceHasCharacter(primary.dc, code) ? &primary : fallbacks.For(code);
    if (face == nullptr || !DrawCharacter(*face, code, table, image + fontfile::CodeCellOffset(table, slot), shift)) {
      std::vector<uint32_t>& missing = report.missingCodes;
      if (std::find(missing.begin(), missing.end(), code) == missing.end()) missing.push_back(code);
      continue;
    }
    if (face != &primary) ++report.fallbackFaces[face->family];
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

  const std::unique_ptr<PassFace> primary =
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

  FallbackFaces fallbacks(FaceStyle{request.height, request.bold, request.italic, request.fallbackFace},
                          primary->family);
  if (!RedrawTable(image, *table, codeMap, variantMap, *primary, fallbacks, request.shift, sinks, report)) {
    return BuildFailure{.kind = FailureKind::kStopped};
  }
  if (report.glyphsDrawn == 0) {
    return BuildFailure{
        .kind = FailureKind::kNothingDrawn, .subject = request.faceName, .table = request.kind};
  }
  return std::nullopt;
}

// The font file read whole, with 4 zero bytes behind it, and checked to be the game's font file; a
// failure says why not.
std::optional<BuildFailure> ReadFontImage(const std::string& path, const PassSinks& sinks, int kind,
                                          std::vector<uint8_t>& image) {
  const int32_t size = sinks.Injected(BuildOperation::kPassReadFontFile, kind)
                           ? -1
                           : ReadFileBytes(path.c_str(), nullptr, 0, 0);
  if (size == -1)
    return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
  if (static_cast<uint32_t>(size) < fontfile::kFileSize) {
    return BuildFailure{
        .kind = FailureKind::kWrongFontFileSize, .subject = path, .fileSize = static_cast<uint32_t>(size)};
  }
  try {
    image.assign(static_cast<size_t>(size) + 4, 0);
  } catch (const std::bad_alloc&) {
    return BuildFailure{
        .kind = FailureKind::kReadFailed, .subject = path, .systemError = ERROR_NOT_ENOUGH_MEMORY};
  }
  if (ReadFileBytes(path.c_str(), image.data(), 0, static_cast<uint64_t>(size)) != size) {
    return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
  }
  if (const uint32_t count = fontfile::CodeCountOf(image.data()); count != fontfile::kCodeCount) {
    return BuildFailure{.kind = FailureKind::kWrongCodeCount, .subject = path, .codeCount = count};
  }
  return std::nullopt;
}

// The window's pass over the font file: read whole, redrawn in memory, and written back only when the
// pass drew its table; "ok" follows the write.
std::optional<BuildFailure> PassOverFile(GlyphPassRequest request, const PassSinks& sinks,
                                         TableReport& report) {
  std::vector<uint8_t> image;
  if (fontfile::GlyphTableForKind(request.kind) != nullptr) {
    if (std::optional<BuildFailure> failure =
            ReadFontImage(request.fontFilePath, sinks, request.kind, image)) {
      sinks.Print(messages::kBadFontFile);
      return failure;
    }
    request.image = image.data();
  }
  if (std::optional<BuildFailure> failure = RunPass(request, sinks, report)) return failure;
  const std::string& path = request.fontFilePath;
  CreateDirectoryChain(path.c_str());
  const auto size = static_cast<uint32_t>(image.size() - 4);
  const bool written =
      sinks.Injected(BuildOperation::kPassWriteFontFile, request.kind) == 0 &&
      WriteFileBytes(path.c_str(), image.data(), 0, size, CREATE_ALWAYS) == static_cast<int32_t>(size);
  if (!written)
    return BuildFailure{.kind = FailureKind::kWriteFailed, .subject = path, .systemError = GetLastError()};
  report.written = true;
  sinks.Print(messages::kPassDone);
  return std::nullopt;
}

}  // namespace

bool RunGlyphTablePass(const GlyphPassRequest& request, TableReport& report) {
  report = TableReport{};
  report.kind = request.kind;
  const PassSinks sinks(request.output);
  report.failure = RunPass(request, sinks, report);
  if (report.failure) return false;
  report.written = true;
  sinks.Print(messages::kPassDone);
  return true;
}

bool BuildGlyphTable(TableReport* reportOut, const BuildOutput* output) {
  TableReport local;
  TableReport& report = reportOut != nullptr ? *reportOut : local;
  report = TableReport{};
  report.kind = BuildSettings.FontKind;
  char fontPath[MAX_PATH];
  if (!BuildFilePath(fontPath, fontfile::kFontFileName)) {
    report.failure = BuildFailure{.kind = FailureKind::kPathTooLong, .subject = fontfile::kFontFileName};
    return false;
  }
  GlyphPassRequest request;
  request.kind = BuildSettings.FontKind;
  request.height = BuildSettings.FontHeight;
  request.faceName = BuildSettings.FaceName;
  request.fontFilePath = fontPath;
  request.codeMapPath = BuildSettings.CodeMapPath;
  request.variantMapPath = BuildSettings.VariantMapPath;
  request.bold = IsBoldWeight(BuildSettings.Weight);
  request.italic = BuildSettings.Italic != 0;
  request.output = output;
  report.failure = PassOverFile(request, PassSinks(output), report);
  return !report.failure.has_value();
}
