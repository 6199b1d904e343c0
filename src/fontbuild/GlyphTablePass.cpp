// One glyph table pass: redraw every mapped code cell of one table of the font file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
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

// The whole font file and 4 zero bytes behind it.
struct FileImage {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;
  uint8_t* data() const { return bytes.get(); }
};

// Reads the font file and checks that it is the game's font file; a failure says why.
std::optional<BuildFailure> ReadFontImage(const GlyphPassRequest& request, const PassSinks& sinks, FileImage& image) {
  const char* path = request.fontFilePath.c_str();
  const int32_t size = sinks.Injected(BuildOperation::kPassReadFontFile, request.kind) ? -1
                                                                                        : ReadFileBytes(path, nullptr, 0, 0);
  if (size == -1) return BuildFailure{FailureKind::kReadFailed, request.fontFilePath, GetLastError()};
  image.size = static_cast<uint32_t>(size);
  if (image.size < fontfile::kFileSize) {
    return BuildFailure{FailureKind::kWrongFontFileSize, request.fontFilePath, 0, 0, image.size};
  }
  image.bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(image.size) + 4]);
  if (image.bytes == nullptr) return BuildFailure{FailureKind::kReadFailed, request.fontFilePath, ERROR_NOT_ENOUGH_MEMORY};
  std::memset(image.data() + image.size, 0, 4);
  if (ReadFileBytes(path, image.data(), 0, image.size) != size) {
    return BuildFailure{FailureKind::kReadFailed, request.fontFilePath, GetLastError()};
  }
  if (const uint32_t count = fontfile::CodeCountOf(image.data()); count != fontfile::kCodeCount) {
    return BuildFailure{FailureKind::kWrongCodeCount, request.fontFilePath, 0, 0, count};
  }
  return std::nullopt;
}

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
std::optional<BuildFailure> LoadMap(HMCStringDict& map, const std::string& path, int which, BuildOperation operation,
                                    const GlyphPassRequest& request, const PassSinks& sinks) {
  if (sinks.Injected(operation, request.kind) == 0 && map.LoadFromTXTFileA(path.c_str()) > 0) return std::nullopt;
  return BuildFailure{FailureKind::kMapUnloadable, path, 0, which};
}

std::optional<BuildFailure> RunPass(const GlyphPassRequest& request, const PassSinks& sinks, TableReport& report) {
  HMCStringDict codeMap;
  HMCStringDict variantMap;
  const fontfile::GlyphTable* table = fontfile::GlyphTableForKind(request.kind);
  if (table == nullptr) {
    sinks.Print(messages::kBadFontKind);
    return BuildFailure{FailureKind::kBadTableKind, {}, 0, request.kind};
  }

  FileImage file;
  uint8_t* image = request.image;
  if (image == nullptr) {
    if (std::optional<BuildFailure> failure = ReadFontImage(request, sinks, file)) {
      sinks.Print(messages::kBadFontFile);
      return failure;
    }
    image = file.data();
  } else if (const uint32_t count = fontfile::CodeCountOf(image); count != fontfile::kCodeCount) {
    sinks.Print(messages::kBadFontFile);
    return BuildFailure{FailureKind::kWrongCodeCount, request.fontFilePath, 0, 0, count};
  }
  if (auto failure = LoadMap(codeMap, request.codeMapPath, 1, BuildOperation::kPassLoadCodeMap, request, sinks)) {
    return failure;
  }
  if (auto failure =
          LoadMap(variantMap, request.variantMapPath, 2, BuildOperation::kPassLoadVariantMap, request, sinks)) {
    return failure;
  }

  const std::unique_ptr<PassFace> primary =
      CreatePassFace(request.faceName, request.height, request.bold, request.italic);
  if (primary == nullptr) {
    sinks.Print(messages::kFontCreationFailed);
    return BuildFailure{FailureKind::kFontCreation, request.faceName};
  }
  if (primary->dc == nullptr) {
    sinks.Print(messages::kMemoryDcFailed);
    return BuildFailure{FailureKind::kDrawingContext};
  }
  report.matchedFace = primary->family;

  FallbackFaces fallbacks(FaceStyle{request.height, request.bold, request.italic, request.fallbackFace},
                          primary->family);
  if (!RedrawTable(image, *table, codeMap, variantMap, *primary, fallbacks, request.shift, sinks, report)) {
    return BuildFailure{FailureKind::kStopped};
  }
  if (report.glyphsDrawn == 0) return BuildFailure{FailureKind::kNothingDrawn, request.faceName, 0, request.kind};

  if (request.image == nullptr) {
    const char* path = request.fontFilePath.c_str();
    CreateDirectoryChain(path);
    const bool written = sinks.Injected(BuildOperation::kPassWriteFontFile, request.kind) == 0 &&
                         WriteFileBytes(path, file.data(), 0, file.size, CREATE_ALWAYS) ==
                             static_cast<int32_t>(file.size);
    if (!written) return BuildFailure{FailureKind::kWriteFailed, request.fontFilePath, GetLastError()};
  }
  report.written = true;
  sinks.Print(messages::kPassDone);
  return std::nullopt;
}

}  // namespace

bool RunGlyphTablePass(const GlyphPassRequest& request, TableReport& report) {
  report = TableReport{};
  report.kind = request.kind;
  report.failure = RunPass(request, PassSinks(request.output), report);
  return !report.failure.has_value();
}

bool BuildGlyphTable(TableReport* reportOut) {
  TableReport local;
  TableReport& report = reportOut != nullptr ? *reportOut : local;
  char fontPath[MAX_PATH];
  if (!BuildFilePath(fontPath, fontfile::kFontFileName)) {
    report = TableReport{};
    report.kind = BuildSettings.FontKind;
    report.failure = BuildFailure{FailureKind::kPathTooLong, fontfile::kFontFileName};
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
  return RunGlyphTablePass(request, report);
}
