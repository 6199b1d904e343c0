// One glyph table pass: redraw every mapped code cell of one table of the font file.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "dict/HMCStringDict.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/Messages.h"
#include "platform/GlyphSources.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"

namespace {

// The font and memory context of one pass, released on every path.
struct PassFont {
  HFONT font = nullptr;
  HDC dc = nullptr;
  ~PassFont() {
    if (dc != nullptr) DeleteDC(dc);
    if (font != nullptr) DeleteObject(font);
  }
};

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
  // The injected error for an operation, recorded as the last error; 0 to go on.
  uint32_t Injected(BuildOperation operation, int kind) const {
    const uint32_t error =
        output_ != nullptr && output_->injectFailure ? output_->injectFailure(operation, kind) : 0;
    if (error != 0) SetLastError(error);
    return error;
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

// The character a map value names: a double-byte character as lead × 256 + trail, a single byte as
// itself; 0 for an empty value, which names nothing to draw.
uint32_t CharacterCode(const HMCStringDictEntry& entry) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(entry.CHI);
  if (entry.CHILen >= 2) return bytes[0] * 256u + bytes[1];
  if (entry.CHILen == 1) return bytes[0];
  return 0;
}

// Draws one character into its cell. False when no installed face can draw it; the cell is then
// left as it was.
bool DrawCharacter(HDC dc, uint32_t code, int32_t ascent, const fontfile::GlyphTable& table, uint8_t* cell) {
  static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS metrics{};
  const DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity);
  if (size == GDI_ERROR) return false;
  std::vector<uint8_t> bitmap(static_cast<size_t>(size) + 4, 0);
  if (size != 0 && GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &metrics, size, bitmap.data(), &kIdentity) ==
                       GDI_ERROR) {
    return false;
  }
  const GlyphBitmap glyph{metrics.gmBlackBoxX, metrics.gmBlackBoxY, metrics.gmptGlyphOrigin.x,
                          metrics.gmptGlyphOrigin.y, bitmap.data(), size};
  DrawGlyphIntoCell(cell, table, ascent, glyph);
  return true;
}

// Redraws every mapped code cell of one table in the image, with the font selected into dc. Code map
// values are replaced by their variants in the loaded map itself, so a later slot with the same code
// sees the replaced value. False when the pass was asked to stop.
bool RedrawTable(uint8_t* image, const fontfile::GlyphTable& table, HMCStringDict& codeMap, HMCStringDict& variantMap,
                 HDC dc, int32_t ascent, const PassSinks& sinks, TableReport& report) {
  const uint32_t slotCount = fontfile::CodeCountOf(image);
  for (uint32_t slot = 0; slot < slotCount; ++slot) {
    if (sinks.StopRequested()) return false;
    sinks.Progress(PassProgress{table.kind, slot, slotCount});
    // The code table holds the trail byte first; the map's keys lead byte first.
    const uint8_t* codeBytes = image + fontfile::kCodeTableOffset + 2 * slot;
    const char key[3] = {static_cast<char>(codeBytes[1]), static_cast<char>(codeBytes[0]), '\0'};
    HMCStringDictEntry* mapped = codeMap.FindA(key);
    if (mapped == nullptr || lstrcmpiA(mapped->CHI, messages::kNoChange) == 0) continue;

    // Only whole double-byte characters are copied, never past a string.
    if (const HMCStringDictEntry* variant = variantMap.FindA(mapped->CHI);
        variant != nullptr && variant->CHILen >= 2 && mapped->CHILen >= 2) {
      std::memcpy(mapped->CHI, variant->CHI, 2);
    }
    const uint32_t code = CharacterCode(*mapped);
    if (code == 0) continue;
    if (!DrawCharacter(dc, code, ascent, table, image + fontfile::CodeCellOffset(table, slot))) continue;
    sinks.Print(messages::kGlyphDrawn);
    ++report.glyphsDrawn;
    report.drawnSlots.push_back(slot);
  }
  sinks.Progress(PassProgress{table.kind, slotCount, slotCount});
  return true;
}

void TakeGlyphSources(HFONT font, TableReport& report) {
  GlyphSourceCounts counts;
  if (!GetGlyphSourceCounts(font, &counts)) return;
  report.matchedFace = counts.matchedFace;
  report.fallbackFaces = counts.fromFallbackFaces;
  report.missingCodes = counts.missingCodes;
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

  FileImage image;
  if (std::optional<BuildFailure> failure = ReadFontImage(request, sinks, image)) {
    sinks.Print(messages::kBadFontFile);
    return failure;
  }
  if (auto failure = LoadMap(codeMap, request.codeMapPath, 1, BuildOperation::kPassLoadCodeMap, request, sinks)) {
    return failure;
  }
  if (auto failure =
          LoadMap(variantMap, request.variantMapPath, 2, BuildOperation::kPassLoadVariantMap, request, sinks)) {
    return failure;
  }

  PassFont pass;
  pass.font = CreateFontA(request.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_CHARACTER_PRECIS,
                          CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, request.faceName.c_str());
  if (pass.font == nullptr) {
    sinks.Print(messages::kFontCreationFailed);
    return BuildFailure{FailureKind::kFontCreation, request.faceName};
  }
  pass.dc = CreateCompatibleDC(nullptr);
  if (pass.dc == nullptr) {
    sinks.Print(messages::kMemoryDcFailed);
    return BuildFailure{FailureKind::kDrawingContext};
  }
  SelectObject(pass.dc, pass.font);
  TEXTMETRICA textMetrics{};
  GetTextMetricsA(pass.dc, &textMetrics);

  // A shift moves the baseline: the placement then cuts whatever leaves the cell.
  const int32_t baseline = textMetrics.tmAscent + request.shift;
  if (!RedrawTable(image.data(), *table, codeMap, variantMap, pass.dc, baseline, sinks, report)) {
    return BuildFailure{FailureKind::kStopped};
  }
  TakeGlyphSources(pass.font, report);
  if (report.glyphsDrawn == 0) return BuildFailure{FailureKind::kNothingDrawn, request.faceName, 0, request.kind};

  const char* path = request.fontFilePath.c_str();
  CreateDirectoryChain(path);
  const bool written = sinks.Injected(BuildOperation::kPassWriteFontFile, request.kind) == 0 &&
                       WriteFileBytes(path, image.data(), 0, image.size, CREATE_ALWAYS) ==
                           static_cast<int32_t>(image.size);
  if (!written) return BuildFailure{FailureKind::kWriteFailed, request.fontFilePath, GetLastError()};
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
  return RunGlyphTablePass(request, report);
}
