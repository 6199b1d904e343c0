/*
 * Redraws one glyph table of the font file on disk by way of memory: the file is read whole into a
 * buffer, the pass works on that buffer, and the buffer goes back to the same path. What to draw
 * comes from the global BuildSettings, so it must be filled in before the call. Reader and writer
 * share one convention, four padding bytes behind the file's own, which are never written out.
 */
#include "app/GlyphTableFile.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/BuildDirectory.h"
#include "app/BuildSettings.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/Messages.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"

namespace {

// Without an output no fault can be injected; any nonzero result makes the caller take its failure
// path.
uint32_t Injected(const BuildOutput* output, BuildOperation operation, int kind) {
  return output != nullptr ? InjectedFailure(*output, operation, kind) : 0;
}

// The font file read whole, with 4 zero bytes behind it; a failure says why it could not be. Its code
// count is the pass's to check, as it checks every image it is given.
std::optional<BuildFailure> ReadFontImage(const std::string& path, const BuildOutput* output, int kind,
                                          std::vector<uint8_t>& image) {
  // The call with no buffer and zero length only asks for the file's size.
  const int32_t size = Injected(output, BuildOperation::kPassReadFontFile, kind)
                           ? -1
                           : ReadFileBytes(path.c_str(), nullptr, 0, 0);
  // Must come before the unsigned comparison below: -1 cast to uint32_t is 4294967295 and would
  // pass as large enough.
  if (size == -1)
    return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
  // Only a shorter file is refused here; a longer one is read, and later written, at its full
  // length.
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
  // A short read is a failure too, for instance when the file shrank after its size was taken.
  if (ReadFileBytes(path.c_str(), image.data(), 0, static_cast<uint64_t>(size)) != size) {
    return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
  }
  return std::nullopt;
}

std::optional<BuildFailure> WriteFontImage(const std::string& path, const BuildOutput* output, int kind,
                                           const std::vector<uint8_t>& image) {
  CreateDirectoryChain(path.c_str());
  // Needs an image of at least 4 bytes, or the subtraction wraps around.
  const auto size = static_cast<uint32_t>(image.size() - 4);
  // The injected fault is tested first, so a simulated failure leaves the existing file untouched.
  if (Injected(output, BuildOperation::kPassWriteFontFile, kind) == 0 &&
      WriteFileBytes(path.c_str(), image.data(), 0, size, CREATE_ALWAYS) == static_cast<int32_t>(size)) {
    return std::nullopt;
  }
  return BuildFailure{.kind = FailureKind::kWriteFailed, .subject = path, .systemError = GetLastError()};
}

}  // namespace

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

  std::vector<uint8_t> image;
  // A kind that names no table is the pass's to refuse, before the file is read.
  if (fontfile::GlyphTableForKind(request.kind) != nullptr) {
    if (std::optional<BuildFailure> failure = ReadFontImage(fontPath, output, request.kind, image)) {
      PrintPassText(output, messages::kBadFontFile);
      report.failure = std::move(failure);
      return false;
    }
    // Points into the vector, which must not be resized until the pass is done.
    request.image = image.data();
  }
  // With a kind that names no table the image is still empty, so the pass's refusal here also
  // keeps the write from being reached.
  if (!RunGlyphTablePass(request, report)) return false;
  report.written = false;  // until the file holds the table
  if (std::optional<BuildFailure> failure = WriteFontImage(fontPath, output, request.kind, image)) {
    report.failure = std::move(failure);
    return false;
  }
  report.written = true;
  PrintPassText(output, messages::kPassDone);
  return true;
}
