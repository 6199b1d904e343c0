#include "fontbuild/GameFolderState.h"

#include <filesystem>
#include <system_error>

#include "fontbuild/FontBuild.h"
#include "fontbuild/GameFolder.h"
#include "platform/Paths.h"
#include "platform/Win32.h"
#include "util/ContentHash.h"

namespace {

// What a name in the folder is, the link itself when it is one.
struct Entry {
  enum class Kind { kMissing, kRegular, kLink, kOther, kUnreadable } kind = Kind::kMissing;
  uint64_t size = 0;
  int64_t changed = 0;  // the time of the last write, in the library's ticks
};

uint32_t SystemErrorOf(const std::error_code& error) {
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return ERROR_ACCESS_DENIED;
  return ERROR_IO_DEVICE;
}

Entry Look(const std::string& path, uint32_t* systemError) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path name = FileSystemPath(path);
  const fs::file_status status = fs::symlink_status(name, error);
  Entry entry;
  if (status.type() == fs::file_type::not_found) return entry;
  if (error) {
    *systemError = SystemErrorOf(error);
    entry.kind = Entry::Kind::kUnreadable;
    return entry;
  }
  if (status.type() == fs::file_type::symlink) {
    entry.kind = Entry::Kind::kLink;
    return entry;
  }
  if (status.type() != fs::file_type::regular) {
    entry.kind = Entry::Kind::kOther;
    return entry;
  }
  entry.kind = Entry::Kind::kRegular;
  entry.size = fs::file_size(name, error);
  if (!error) entry.changed = fs::last_write_time(name, error).time_since_epoch().count();
  if (error) {
    *systemError = SystemErrorOf(error);
    entry.kind = Entry::Kind::kUnreadable;
  }
  return entry;
}

// The folder: one that can be listed, or why not.
std::optional<BuildFailure> CheckFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(FileSystemPath(folder), error);
  if (status.type() == fs::file_type::not_found)
    return BuildFailure{
        .kind = FailureKind::kDirectoryUnusable, .subject = folder, .systemError = ERROR_PATH_NOT_FOUND};
  if (error)
    return BuildFailure{
        .kind = FailureKind::kDirectoryUnusable, .subject = folder, .systemError = SystemErrorOf(error)};
  if (status.type() != fs::file_type::directory)
    return BuildFailure{
        .kind = FailureKind::kDirectoryUnusable, .subject = folder, .systemError = ERROR_DIRECTORY};
  fs::directory_iterator listing(FileSystemPath(folder), error);
  if (error)
    return BuildFailure{
        .kind = FailureKind::kDirectoryUnusable, .subject = folder, .systemError = SystemErrorOf(error)};
  return std::nullopt;
}

class Decision {
 public:
  Decision(const std::string& folder, FileHashCache& cache)
      : folder_(folder),
        cache_(cache),
        fontFile_(FontFilePathIn(folder)),
        original_(OriginalFilePathIn(folder)) {}

  GameFolderState Decide() {
    if (std::optional<BuildFailure> failure = CheckFolder(folder_)) return Unreadable(*failure);
    const RecordFound found = ReadInstallRecord(folder_);
    if (found.presence == RecordFound::Presence::kOurs) state_.record = found.record;
    if (found.presence == RecordFound::Presence::kNotOurs) state_.recordInTheWay = found.reason;

    uint32_t error = 0;
    const Entry original = Look(original_, &error);
    const Entry font = Look(fontFile_, &error);
    if (original.kind == Entry::Kind::kUnreadable)
      return Unreadable({.kind = FailureKind::kReadFailed, .subject = original_, .systemError = error});
    if (font.kind == Entry::Kind::kUnreadable)
      return Unreadable({.kind = FailureKind::kReadFailed, .subject = fontFile_, .systemError = error});
    if (original.kind == Entry::Kind::kMissing) return WithoutOriginal(font);
    return WithOriginal(original, font);
  }

 private:
  GameFolderState Unreadable(BuildFailure failure) {
    state_.state = FolderState::kUnreadable;
    state_.failure = std::move(failure);
    return state_;
  }
  GameFolderState NotUsable(BuildFailure failure) {
    state_.state = FolderState::kNotUsable;
    state_.failure = std::move(failure);
    return state_;
  }
  GameFolderState Decided(FolderState state) {
    state_.state = state;
    return state_;
  }

  // Whether a regular file is a game font file not made by this tool; the failure says why not.
  std::optional<BuildFailure> GameOwn(const std::string& path, FailureKind madeByTool) {
    if (std::optional<BuildFailure> failure = CheckGameFontFile(path)) return failure;
    if (MadeFromCarriedFontFile(path)) return BuildFailure{.kind = madeByTool, .subject = path};
    return std::nullopt;
  }

  // A link, or anything but a regular file, at a place where the game keeps a file.
  static std::optional<BuildFailure> NotAFile(const Entry& entry, const std::string& path) {
    if (entry.kind == Entry::Kind::kLink) return BuildFailure{.kind = FailureKind::kIsLink, .subject = path};
    if (entry.kind == Entry::Kind::kOther)
      return BuildFailure{.kind = FailureKind::kNotRegularFile, .subject = path};
    return std::nullopt;
  }

  // The file's content hash into *hash, or why it could not be read.
  std::optional<BuildFailure> HashInto(const std::string& path, const Entry& entry, std::string* hash) {
    std::optional<std::string> found = cache_.Hash(path, entry.size, entry.changed);
    if (!found) return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
    *hash = std::move(*found);
    return std::nullopt;
  }

  GameFolderState WithoutOriginal(const Entry& font) {
    if (font.kind == Entry::Kind::kMissing) return NotUsable({.kind = FailureKind::kNoGameFile, .subject = folder_});
    if (std::optional<BuildFailure> failure = NotAFile(font, fontFile_)) return NotUsable(*failure);
    if (std::optional<BuildFailure> failure = GameOwn(fontFile_, FailureKind::kNotTheGamesOwn))
      return NotUsable(*failure);
    if (state_.record && !state_.record->installedHash.empty()) {
      // A build from the game's own original keeps its half-width cells: only the record tells it.
      if (std::optional<BuildFailure> failure = HashInto(fontFile_, font, &state_.fontHash))
        return NotUsable(*failure);
      if (state_.fontHash == state_.record->installedHash)
        return NotUsable({.kind = FailureKind::kNotTheGamesOwn, .subject = fontFile_});
    }
    return Decided(FolderState::kOriginal);
  }

  GameFolderState WithOriginal(const Entry& original, const Entry& font) {
    if (std::optional<BuildFailure> failure = NotAFile(original, original_)) return NotUsable(*failure);
    if (std::optional<BuildFailure> failure = GameOwn(original_, FailureKind::kOriginalMadeByTool))
      return NotUsable(*failure);
    if (std::optional<BuildFailure> failure = HashInto(original_, original, &state_.originalHash))
      return NotUsable(*failure);
    if (state_.record) SettleRenewal(*state_.record);
    if (state_.record && state_.record->originalHash != state_.originalHash)
      return NotUsable({.kind = FailureKind::kOriginalNotRecorded, .subject = original_});

    if (font.kind == Entry::Kind::kMissing) return Decided(FolderState::kGameFileMissing);
    if (std::optional<BuildFailure> failure = NotAFile(font, fontFile_)) return NotUsable(*failure);
    if (std::optional<BuildFailure> failure = HashInto(fontFile_, font, &state_.fontHash)) return NotUsable(*failure);
    if (state_.fontHash == state_.originalHash) return Decided(FolderState::kOriginal);
    // Installed before records were kept: as installed; the next install writes the record.
    if (!state_.record) return Decided(FolderState::kInstalled);
    const InstallRecord& record = *state_.record;
    if (state_.fontHash == record.pendingHash ||
        (state_.fontHash == record.installedHash && record.pendingHash.empty())) {
      state_.installedAsRecorded = true;
      return Decided(FolderState::kInstalled);
    }
    // An install cut short before it replaced the file leaves the build before it in place.
    if (state_.fontHash == record.installedHash) return Decided(FolderState::kInstalled);
    state_.changedFileRefused = GameOwn(fontFile_, FailureKind::kNotTheGamesOwn);
    // A build of the tool's that the record does not name (a record that could not be written, a build
    // put there without an install) differs from the original only in the cells a build redraws: it is
    // never taken for a game update, and never becomes the original.
    const bool toolsBuild =
        state_.changedFileRefused
            ? state_.changedFileRefused->kind == FailureKind::kNotTheGamesOwn  // made from the carried file
            : cache_.BuiltFromOriginal(fontFile_, state_.fontHash, original_, state_.originalHash);
    if (!toolsBuild) return Decided(FolderState::kChanged);
    state_.changedFileRefused.reset();
    return Decided(FolderState::kInstalled);
  }

  // A game update the record was taking when the run was cut short: done once the original holds the
  // file it was taking (only the record had not caught up), else not begun (the next install takes it).
  void SettleRenewal(InstallRecord& record) const {
    if (record.renewingHash.empty()) return;
    if (record.renewingHash == state_.originalHash) {
      record.originalHash = record.renewingHash;
      record.installedHash.clear();
      record.pendingHash.clear();
    }
    record.renewingHash.clear();
  }

  const std::string& folder_;
  FileHashCache& cache_;
  const std::string fontFile_;
  const std::string original_;
  GameFolderState state_;
};

}  // namespace

std::optional<std::string> FileHashCache::Hash(const std::string& path, uint64_t size, int64_t changed) {
  if (const auto found = entries_.find(path);
      found != entries_.end() && found->second.size == size && found->second.changed == changed) {
    return found->second.hash;
  }
  std::optional<std::string> hash = FileContentHash(path);
  if (hash) entries_[path] = {size, changed, *hash};
  return hash;
}

bool FileHashCache::BuiltFromOriginal(const std::string& fontFile, const std::string& fontHash,
                                      const std::string& original, const std::string& originalHash) {
  const auto key = std::make_pair(fontHash, originalHash);
  if (const auto found = builds_.find(key); found != builds_.end()) return found->second;
  const bool built = ::BuiltFromOriginal(fontFile, original);
  builds_[key] = built;
  return built;
}

GameFolderState DecideGameFolder(const std::string& folder, FileHashCache* cache) {
  FileHashCache local;
  return Decision(folder, cache != nullptr ? *cache : local).Decide();
}

std::string PreviousOriginalPathIn(const std::string& directory) {
  return OriginalFilePathIn(directory) + ".previous";
}
