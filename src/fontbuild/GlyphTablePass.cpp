// One glyph table pass: redraw every mapped code cell of one table of the font file.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "dict/HMCStringDict.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/Messages.h"
#include "fontbuild/PassOutput.h"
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

// The whole font file and 4 zero bytes behind it; whatever a short read leaves unfilled is zero too.
struct FileImage {
  std::unique_ptr<uint8_t[]> bytes;
  uint8_t* data() const { return bytes.get(); }
};

FileImage ReadFileImage(const char* path, uint32_t size) {
  FileImage image;
  const size_t capacity = static_cast<size_t>(size) + 4;
  image.bytes.reset(new (std::nothrow) uint8_t[capacity]);
  if (image.bytes == nullptr) return image;
  const int32_t got = ReadFileBytes(path, image.data(), 0, size);
  const size_t filled = got > 0 ? static_cast<size_t>(static_cast<uint32_t>(got)) : 0;
  std::memset(image.data() + filled, 0, capacity - filled);
  return image;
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

void TakeGlyphSources(HFONT font, TableReport& report) {
  GlyphSourceCounts counts;
  if (!GetGlyphSourceCounts(font, &counts)) return;
  report.matchedFace = counts.matchedFace;
  report.fallbackFaces = counts.fromFallbackFaces;
  report.missingCodes = counts.missingCodes;
}

}  // namespace

bool BuildGlyphTable(TableReport* reportOut) {
  TableReport local;
  TableReport& report = reportOut != nullptr ? *reportOut : local;
  report = TableReport{};
  report.kind = BuildSettings.FontKind;

  char fontPath[MAX_PATH];
  if (!BuildFilePath(fontPath, messages::kFontFileName)) {
    report.failure = "the path of the font file is too long";
    return false;
  }
  HMCStringDict codeMap;
  HMCStringDict variantMap;

  const fontfile::GlyphTable* table = fontfile::GlyphTableForKind(BuildSettings.FontKind);
  if (table == nullptr) {
    PassPrint(messages::kBadFontKind);
    report.failure = "unknown glyph table kind " + std::to_string(BuildSettings.FontKind);
    return false;
  }

  const int32_t sizeAnswer = ReadFileBytes(fontPath, nullptr, 0, 0);
  const auto fileSize = static_cast<uint32_t>(sizeAnswer);
  const FileImage file = sizeAnswer != -1 ? ReadFileImage(fontPath, fileSize) : FileImage{};
  if (file.bytes == nullptr || fontfile::CodeCountOf(file.data()) != fontfile::kCodeCount ||
      fileSize < fontfile::kFileSize) {
    PassPrint(messages::kBadFontFile);
    report.failure = "the font file is missing or is not the game's font file";
    return false;
  }

  // A map that cannot be loaded stays empty: with no code map nothing is drawn.
  codeMap.LoadFromTXTFileA(BuildSettings.CodeMapPath);
  variantMap.LoadFromTXTFileA(BuildSettings.VariantMapPath);

  PassFont pass;
  pass.font = CreateFontA(BuildSettings.FontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_CHARACTER_PRECIS,
                          CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, BuildSettings.FaceName);
  if (pass.font == nullptr) {
    PassPrint(messages::kFontCreationFailed);
    report.failure = "the font could not be created";
    return false;
  }
  pass.dc = CreateCompatibleDC(nullptr);
  if (pass.dc == nullptr) {
    PassPrint(messages::kMemoryDcFailed);
    report.failure = "no drawing context could be created";
    return false;
  }
  SelectObject(pass.dc, pass.font);
  TEXTMETRICA textMetrics{};
  GetTextMetricsA(pass.dc, &textMetrics);
  const int32_t ascent = textMetrics.tmAscent;

  const uint32_t slotCount = fontfile::CodeCountOf(file.data());
  for (uint32_t slot = 0; slot < slotCount; ++slot) {
    PassReportProgress(PassProgress{table->kind, slot, slotCount});
    // The code table holds the trail byte first; the map's keys lead byte first.
    const uint8_t* codeBytes = file.data() + fontfile::kCodeTableOffset + 2 * slot;
    const char key[3] = {static_cast<char>(codeBytes[1]), static_cast<char>(codeBytes[0]), '\0'};
    HMCStringDictEntry* mapped = codeMap.FindA(key);
    if (mapped == nullptr || lstrcmpiA(mapped->CHI, messages::kNoChange) == 0) continue;

    // The variant replaces the value in the loaded map itself, so later slots with the same code
    // see the replaced value. Only whole double-byte characters are copied, never past a string.
    if (const HMCStringDictEntry* variant = variantMap.FindA(mapped->CHI);
        variant != nullptr && variant->CHILen >= 2 && mapped->CHILen >= 2) {
      std::memcpy(mapped->CHI, variant->CHI, 2);
    }
    const uint32_t code = CharacterCode(*mapped);
    if (code == 0) continue;
    uint8_t* cell = file.data() + fontfile::CodeCellOffset(*table, slot);
    if (!DrawCharacter(pass.dc, code, ascent, *table, cell)) continue;
    PassPrint(messages::kGlyphDrawn);
    ++report.glyphsDrawn;
    report.drawnSlots.push_back(slot);
  }
  PassReportProgress(PassProgress{table->kind, slotCount, slotCount});
  TakeGlyphSources(pass.font, report);

  CreateDirectoryChain(fontPath);
  report.written = WriteFileBytes(fontPath, file.data(), 0, fileSize, CREATE_ALWAYS) == sizeAnswer;
  if (!report.written) {
    report.failure = "the font file could not be written: " + PathForDisplay(fontPath);
    return false;
  }
  PassPrint(messages::kPassDone);
  return true;
}
