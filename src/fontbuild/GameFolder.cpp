#include "fontbuild/GameFolder.h"

#include <cstring>
#include <memory>
#include <vector>

#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolderState.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/ContentHash.h"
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

bool MadeFromCarriedFontFile(const std::string& fontFile) {
  const std::string_view carried = CarriedData(kFontFileResource);
  const fontfile::GlyphTable& table = fontfile::kGlyphTables[0];
  const uint32_t length = table.firstCodeCell - table.tableOffset;  // the half-width cells, which no pass draws
  std::vector<uint8_t> cells(length, 0);
  return carried.size() >= fontfile::kFileSize &&
         ReadFileBytes(fontFile.c_str(), cells.data(), table.tableOffset, length) == int32_t(length) &&
         std::memcmp(cells.data(), carried.data() + table.tableOffset, length) == 0;
}

bool BuiltFromOriginal(const std::string& fontFile, const std::string& original) {
  std::vector<uint8_t> built;
  std::vector<uint8_t> base;
  if (ReadGameFontFile(fontFile, &built) || ReadGameFontFile(original, &base)) return false;
  const std::unique_ptr<const CodeMaps> maps =
      CodeMaps::Load(base, CarriedData(kCodeMapResource), CarriedData(kVariantMapResource));
  if (maps == nullptr) return false;
  const auto same = [&](uint32_t from, uint32_t length) {
    return std::memcmp(built.data() + from, base.data() + from, length) == 0;
  };
  // The code count and the code table, which every table's cells are found by.
  if (!same(0, fontfile::kGlyphTables[0].tableOffset)) return false;
  for (const fontfile::GlyphTable& table : fontfile::kGlyphTables) {
    if (!same(table.tableOffset, table.firstCodeCell - table.tableOffset)) return false;
    for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
      if (maps->CharacterForSlot(slot) == 0 && !same(fontfile::CodeCellOffset(table, slot), table.cellBytes))
        return false;
    }
  }
  return true;
}

namespace {

// Whether the record can be written: missing or ours.
std::optional<BuildFailure> RecordWritable(const GameFolderState& state) {
  return state.recordInTheWay;
}

// A file at .previous is ours to replace only when it is an original we kept: a regular game font file.
std::optional<BuildFailure> PreviousReplaceable(const std::string& directory) {
  const std::string previous = PreviousOriginalPathIn(directory);
  const PathKind kind = KindOfPath(previous.c_str());
  if (kind == PathKind::kMissing) return std::nullopt;
  if (kind != PathKind::kRegular || CheckGameFontFile(previous))
    return BuildFailure{.kind = FailureKind::kPreviousInTheWay, .subject = previous};
  return std::nullopt;
}

std::optional<BuildFailure> Replace(const std::string& path, const std::vector<uint8_t>& bytes) {
  DWORD error = 0;
  if (ReplaceFileWith(path, bytes.data(), static_cast<uint32_t>(bytes.size()), &error)) return std::nullopt;
  return BuildFailure{.kind = FailureKind::kWriteFailed, .subject = path, .systemError = error};
}

// The record, or none at all when it cannot be written: a stale one would misname the folder's state.
std::optional<BuildFailure> WriteOrForget(const std::string& directory, const InstallRecord& record) {
  std::optional<BuildFailure> failure = WriteInstallRecord(directory, record);
  if (failure && ReadInstallRecord(directory).presence == RecordFound::Presence::kOurs)
    DeleteFileA(RecordFilePathIn(directory).c_str());
  return failure;
}

// The first install: the game's F_FONTJ.vlm kept as the original, and a record naming it.
std::optional<BuildFailure> KeepFirstOriginal(const std::string& directory, InstallStart* start) {
  const std::string fontFile = FontFilePathIn(directory);
  const std::string original = OriginalFilePathIn(directory);
  std::vector<uint8_t> bytes;
  if (std::optional<BuildFailure> failure = ReadGameFontFile(fontFile, &bytes)) return failure;
  DWORD error = 0;
  if (!CreateFileWith(original, bytes.data(), fontfile::kFileSize, &error)) {
    // Another build kept it meanwhile: it is never overwritten, and this build starts from it.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      const std::optional<std::string> hash = FileContentHash(original);
      if (!hash) return BuildFailure{.kind = FailureKind::kOriginalExists, .subject = original};
      start->record = InstallRecord{.originalHash = *hash};
      return std::nullopt;
    }
    return BuildFailure{.kind = FailureKind::kWriteFailed, .subject = original, .systemError = error};
  }
  start->originalKept = true;
  start->record = InstallRecord{.originalHash = ContentHash(bytes.data(), bytes.size())};
  WriteOrForget(directory, start->record);  // without it the folder still reads right, as the original
  return std::nullopt;
}

// After a game update: the current file becomes the original, the earlier one is kept once as .previous.
// The record says so first, so that a run cut short anywhere is read as before the update or after it.
std::optional<BuildFailure> RenewOriginal(const std::string& directory, const GameFolderState& state,
                                          InstallStart* start) {
  if (state.changedFileRefused) return state.changedFileRefused;
  if (std::optional<BuildFailure> failure = PreviousReplaceable(directory)) return failure;
  std::vector<uint8_t> earlier;
  std::vector<uint8_t> current;
  if (std::optional<BuildFailure> failure = ReadGameFontFile(OriginalFilePathIn(directory), &earlier))
    return failure;
  if (std::optional<BuildFailure> failure = ReadGameFontFile(FontFilePathIn(directory), &current))
    return failure;
  const std::string currentHash = ContentHash(current.data(), current.size());
  const std::string choice = state.record ? state.record->choice : std::string();
  InstallRecord journal = state.record ? *state.record : InstallRecord{.originalHash = state.originalHash};
  journal.pendingHash.clear();
  journal.renewingHash = currentHash;
  if (std::optional<BuildFailure> failure = WriteInstallRecord(directory, journal)) return failure;
  if (std::optional<BuildFailure> failure = Replace(PreviousOriginalPathIn(directory), earlier))
    return failure;
  if (std::optional<BuildFailure> failure = Replace(OriginalFilePathIn(directory), current)) return failure;
  start->originalRenewed = true;
  start->record = InstallRecord{.originalHash = currentHash, .choice = choice};
  // A record left saying renewing reads as done, now that the original is the file it names.
  WriteInstallRecord(directory, start->record);
  return std::nullopt;
}

// Whether a folder's unusable state concerns only its F_FONTJ.vlm (not the game's, or none): a folder
// that need not be the game's is then built in from the request's own base.
bool OnlyTheFontFileUnusable(const GameFolderState& state, const std::string& directory) {
  return state.failure && (state.failure->subject == FontFilePathIn(directory) ||
                           state.failure->kind == FailureKind::kNoGameFile);
}

}  // namespace

std::optional<BuildFailure> PrepareInstall(const std::string& directory, const InstallPolicy& policy,
                                           InstallStart* start) {
  *start = {};
  const GameFolderState state = DecideGameFolder(directory);
  switch (state.state) {
    case FolderState::kUnreadable:
      return state.failure;
    case FolderState::kNotUsable:
      if (!policy.requireGameFolder && OnlyTheFontFileUnusable(state, directory)) return std::nullopt;
      return state.failure;
    case FolderState::kChanged:
      if (!policy.takeChangedFile)
        return BuildFailure{.kind = FailureKind::kChangedSinceInstall, .subject = FontFilePathIn(directory)};
      if (std::optional<BuildFailure> failure = RecordWritable(state)) return failure;
      if (std::optional<BuildFailure> failure = RenewOriginal(directory, state, start)) return failure;
      break;
    case FolderState::kOriginal:
      if (std::optional<BuildFailure> failure = RecordWritable(state)) return failure;
      if (state.originalHash.empty()) {
        if (std::optional<BuildFailure> failure = KeepFirstOriginal(directory, start)) return failure;
      } else {
        start->record = InstallRecord{.originalHash = state.originalHash};
      }
      break;
    case FolderState::kInstalled:
      if (std::optional<BuildFailure> failure = RecordWritable(state)) return failure;
      // The build in place is named, so that an install cut short before it replaced it still reads so.
      start->record = InstallRecord{.originalHash = state.originalHash, .installedHash = state.fontHash};
      break;
    case FolderState::kGameFileMissing:
      if (std::optional<BuildFailure> failure = RecordWritable(state)) return failure;
      start->record = InstallRecord{.originalHash = state.originalHash};
      break;
  }
  if (state.record && !start->originalRenewed) start->record.choice = state.record->choice;
  start->base = OriginalFilePathIn(directory);
  return std::nullopt;
}

std::optional<BuildFailure> JournalInstall(const std::string& directory, InstallStart& start,
                                           const std::string& pendingHash, const std::string& choice) {
  if (start.base.empty()) return std::nullopt;
  start.record.pendingHash = pendingHash;
  start.record.choice = choice;
  return WriteInstallRecord(directory, start.record);
}

std::optional<BuildFailure> RecordInstall(const std::string& directory, InstallStart& start) {
  if (start.base.empty()) return std::nullopt;
  start.record.installedHash = start.record.pendingHash;
  start.record.pendingHash.clear();
  // When this fails the journal stands, and it names the build in place as well.
  return WriteInstallRecord(directory, start.record);
}

std::optional<BuildFailure> RestoreOriginal(const std::string& directory, bool force, bool* alreadyOriginal) {
  if (alreadyOriginal != nullptr) *alreadyOriginal = false;
  const GameFolderState state = DecideGameFolder(directory);
  switch (state.state) {
    case FolderState::kUnreadable:
    case FolderState::kNotUsable:
      return state.failure;
    case FolderState::kOriginal:
      if (alreadyOriginal != nullptr) *alreadyOriginal = true;
      return std::nullopt;
    case FolderState::kChanged:
      if (!force)
        return BuildFailure{.kind = FailureKind::kChangedSinceInstall, .subject = FontFilePathIn(directory)};
      break;
    case FolderState::kInstalled:
    case FolderState::kGameFileMissing:
      break;
  }
  std::vector<uint8_t> bytes;
  if (std::optional<BuildFailure> failure = ReadGameFontFile(OriginalFilePathIn(directory), &bytes))
    return failure;
  const std::string fontFile = FontFilePathIn(directory);
  DWORD error = 0;
  if (!ReplaceFileWith(fontFile, bytes.data(), fontfile::kFileSize, &error)) {
    return BuildFailure{.kind = FailureKind::kReplaceFailed, .subject = fontFile, .systemError = error};
  }
  return std::nullopt;
}
