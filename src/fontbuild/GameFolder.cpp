#include "fontbuild/GameFolder.h"

#include <cstring>
#include <vector>

#include "fontbuild/CarriedData.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/FileAccess.h"
#include "util/FileReplace.h"

namespace {

constexpr char kOriginalSuffix[] = ".orig";

// The whole game font file at path, checked first; nothing and a failure when it cannot be had.
std::optional<BuildFailure> ReadGameFontFile(const std::string& path, std::vector<uint8_t>* bytes) {
  if (std::optional<BuildFailure> failure = CheckGameFontFile(path)) return failure;
  bytes->assign(fontfile::kFileSize, 0);
  if (ReadFileBytes(path.c_str(), bytes->data(), 0, fontfile::kFileSize) != int32_t{fontfile::kFileSize} ||
      fontfile::CodeCountOf(bytes->data()) != fontfile::kCodeCount) {
    return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
  }
  return std::nullopt;
}

}  // namespace

std::string OriginalFilePathIn(const std::string& directory) { return FontFilePathIn(directory) + kOriginalSuffix; }

std::optional<BuildFailure> KeepOriginal(const std::string& fontFile, const std::string& original) {
  std::vector<uint8_t> bytes;
  if (std::optional<BuildFailure> failure = ReadGameFontFile(fontFile, &bytes)) return failure;
  // A rename that never replaces: an original that appeared meanwhile is never overwritten.
  DWORD error = 0;
  if (CreateFileWith(original, bytes.data(), fontfile::kFileSize, &error)) return std::nullopt;
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
    return BuildFailure{.kind = FailureKind::kOriginalExists, .subject = original};
  return BuildFailure{.kind = FailureKind::kWriteFailed, .subject = original, .systemError = error};
}

bool MadeFromCarriedFontFile(const std::string& fontFile) {
  const std::string_view carried = CarriedData(kFontFileResource);
  const fontfile::GlyphTable& table = fontfile::kGlyphTables[0];
  const uint32_t length = table.firstCodeCell - table.tableOffset;  // the half-width cells, which no pass draws
  std::vector<uint8_t> cells(length, 0);
  return carried.size() >= fontfile::kFileSize &&
         ReadFileBytes(fontFile.c_str(), cells.data(), table.tableOffset, length) == int32_t(length) &&
         std::memcmp(cells.data(), carried.data() + table.tableOffset, length) == 0;
}

std::optional<BuildFailure> RestoreOriginal(const std::string& directory) {
  const std::string original = OriginalFilePathIn(directory);
  DWORD whyMissing = ERROR_FILE_NOT_FOUND;
  if (KindOfPath(original.c_str(), nullptr, &whyMissing) == PathKind::kMissing) {
    // In a folder the player may not look into, an original may well be kept: say why it cannot be seen.
    if (whyMissing != ERROR_FILE_NOT_FOUND && whyMissing != ERROR_PATH_NOT_FOUND)
      return BuildFailure{.kind = FailureKind::kReadFailed, .subject = original, .systemError = whyMissing};
    return BuildFailure{.kind = FailureKind::kNoOriginal, .subject = original};
  }
  std::vector<uint8_t> bytes;
  if (std::optional<BuildFailure> failure = ReadGameFontFile(original, &bytes)) return failure;
  const std::string fontFile = FontFilePathIn(directory);
  const PathKind target = KindOfPath(fontFile.c_str());
  if (target == PathKind::kDirectory || target == PathKind::kOther)
    return BuildFailure{.kind = FailureKind::kNotRegularFile, .subject = fontFile};
  DWORD error = 0;
  if (!ReplaceFileWith(fontFile, bytes.data(), fontfile::kFileSize, &error)) {
    return BuildFailure{.kind = FailureKind::kReplaceFailed, .subject = fontFile, .systemError = error};
  }
  return std::nullopt;
}
