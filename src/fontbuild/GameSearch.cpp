#include "fontbuild/GameSearch.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

#include "fontbuild/FontFileLayout.h"
#include "platform/Paths.h"
#include "util/FileAccess.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The system's own rule for names: Windows finds a file whatever the case of its name.
bool IsFontFileName(const fs::path& name) {
#ifdef _WIN32
  return SameName(Utf8Of(name), fontfile::kFontFileName);
#else
  return name == fontfile::kFontFileName;
#endif
}

// Folders are told apart as the system tells paths apart: the registry may spell Steam's folder in another
// case, or with forward slashes, than the library list does.
std::string FolderKey(const fs::path& folder) {
  return PathComparisonKey(Utf8Of(folder));
}

// ---- libraryfolders.vdf: quoted keys and values, braces for nesting, // comments ----

struct VdfToken {
  enum Kind { kText, kOpen, kClose, kEnd } kind = kEnd;
  std::string text;
};

class VdfReader {
 public:
  explicit VdfReader(std::string_view text) : text_(text) {}

  VdfToken Next() {
    SkipBlanksAndComments();
    if (at_ >= text_.size()) return {};
    const char c = text_[at_];
    if (c == '{' || c == '}') {
      ++at_;
      return {c == '{' ? VdfToken::kOpen : VdfToken::kClose, {}};
    }
    return {VdfToken::kText, c == '"' ? Quoted() : Bare()};
  }

 private:
  void SkipBlanksAndComments() {
    while (at_ < text_.size()) {
      if (std::isspace(static_cast<unsigned char>(text_[at_]))) {
        ++at_;
      } else if (text_.substr(at_, 2) == "//") {
        const size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        break;
      }
    }
  }
  // An unterminated string ends the text: what it held is still a value.
  std::string Quoted() {
    std::string value;
    for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
        const char escaped = text_[++at_];
        value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
      } else {
        value += text_[at_];
      }
    }
    ++at_;
    return value;
  }
  std::string Bare() {
    const size_t start = at_;
    while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != '{' &&
           text_[at_] != '}' && text_[at_] != '"') {
      ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  std::string_view text_;
  size_t at_ = 0;
};

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- The walk through one library or install folder ----

struct Walk {
  fs::path root;                // canonical: nothing outside it is entered
  std::set<std::string>* visited;  // canonical folders already walked, all places together (FolderKey)
  std::vector<std::string>* found;
  std::set<std::string>* foundCanonical;  // FolderKey of the folders found
  size_t* entriesLeft;
  const std::atomic<bool>* stop;

  bool Stopped() const { return *entriesLeft == 0 || (stop != nullptr && stop->load()); }

  // The canonical form of path when it lies inside the root, else empty.
  fs::path Inside(const fs::path& path) const {
    std::error_code error;
    const fs::path canonical = fs::canonical(path, error);
    if (error) return {};
    const fs::path relative = canonical.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return {};
    return canonical;
  }

  void Folder(const fs::path& folder, int depth) {
    const fs::path canonical = Inside(folder);
    if (canonical.empty() || !visited->insert(FolderKey(canonical)).second) return;
    std::vector<fs::path> subfolders;
    std::error_code error;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator() && !Stopped(); entries.increment(error)) {
      --*entriesLeft;
      const fs::directory_entry& entry = *entries;
      std::error_code kindError;
      if (IsFontFileName(entry.path().filename())) {
        const fs::path file = Inside(entry.path());
        if (!file.empty() && IsGameFontFile(Utf8Of(file)) && foundCanonical->insert(FolderKey(canonical)).second) {
          found->push_back(Utf8Of(canonical));
        }
      } else if (depth < kGameSearchDepth && entry.is_directory(kindError)) {
        subfolders.push_back(entry.path());
      }
    }
    for (const fs::path& subfolder : subfolders) {
      if (Stopped()) return;
      Folder(subfolder, depth + 1);
    }
  }

  // Each subfolder of parent as a game's own folder.
  void Games(const fs::path& parent) {
    std::vector<fs::path> games;
    std::error_code error;
    fs::directory_iterator entries(parent, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator() && !Stopped(); entries.increment(error)) {
      --*entriesLeft;
      std::error_code kindError;
      if (entries->is_directory(kindError)) games.push_back(entries->path());
    }
    std::sort(games.begin(), games.end());
    for (const fs::path& game : games) {
      if (Stopped()) return;
      Folder(game, 0);
    }
  }
};

// A folder named by outside text (the registry, a libraryfolders.vdf), canonical; empty when it is none.
// Text that is no UTF-8 names no folder: the conversion to the system's path throws on Windows.
fs::path CanonicalFolder(const std::string& path) {
  if (path.empty()) return {};
  try {
    std::error_code error;
    const fs::path canonical = fs::canonical(FileSystemPath(path), error);
    return !error && fs::is_directory(canonical, error) ? canonical : fs::path();
  } catch (const std::exception&) {
    return {};
  }
}

// The text of a regular file, at most limit bytes of it; empty when it cannot be read.
std::string ReadStart(const fs::path& file, size_t limit) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return {};  // never open a pipe or a device: it could block
  const uintmax_t size = fs::file_size(file, error);
  if (error || size == 0) return {};
  std::string text(static_cast<size_t>(std::min<uintmax_t>(size, limit)), '\0');
  const int32_t read = ReadFileBytes(Utf8Of(file).c_str(), text.data(), 0, text.size());
  text.resize(read > 0 ? static_cast<size_t>(read) : 0);
  return text;
}

// Every library of the places, each once (canonical), the Steam installs' listed ones after each install.
std::vector<fs::path> Libraries(const GameSearchPlaces& places) {
  std::vector<fs::path> libraries;
  std::set<std::string> keys;
  auto add = [&libraries, &keys](const std::string& path) {
    const fs::path canonical = CanonicalFolder(path);
    if (!canonical.empty() && keys.insert(FolderKey(canonical)).second) libraries.push_back(canonical);
  };
  for (const std::string& root : places.steamRoots) {
    add(root);
    const fs::path canonical = CanonicalFolder(root);
    if (canonical.empty()) continue;
    const std::string vdf = ReadStart(canonical / "steamapps" / "libraryfolders.vdf", kMaxLibraryFoldersBytes);
    for (const std::string& listed : ParseLibraryFolders(vdf)) add(listed);
  }
  for (const std::string& library : places.libraries) add(library);
  return libraries;
}

}  // namespace

std::vector<std::string> ParseLibraryFolders(std::string_view text) {
  std::vector<std::string> folders;
  VdfReader reader(text.substr(0, std::min(text.size(), kMaxLibraryFoldersBytes)));
  int depth = 0;
  std::string key;
  bool haveKey = false;
  for (VdfToken token = reader.Next(); token.kind != VdfToken::kEnd && folders.size() < kMaxListedLibraries;
       token = reader.Next()) {
    if (token.kind == VdfToken::kOpen) {
      ++depth;
      haveKey = false;
    } else if (token.kind == VdfToken::kClose) {
      depth = std::max(0, depth - 1);
      haveKey = false;
    } else if (!haveKey) {
      key = std::move(token.text);
      haveKey = true;
    } else {
      // "path" anywhere; the older form lists the folders as numbered values right inside the top block.
      const bool listed = SameName(key, "path") || (depth == 1 && AllDigits(key));
      if (listed && !token.text.empty()) folders.push_back(std::move(token.text));
      haveKey = false;
    }
  }
  return folders;
}

bool IsGameFontFile(const std::string& path) {
  std::error_code error;
  const fs::path file = FileSystemPath(path);
  if (!fs::is_regular_file(file, error) || fs::file_size(file, error) != fontfile::kFileSize || error)
    return false;
  uint8_t start[4] = {};
  return ReadFileBytes(path.c_str(), start, 0, sizeof start) == int32_t{sizeof start} &&
         fontfile::CodeCountOf(start) == fontfile::kCodeCount;
}

namespace {

// The folders found, and how far the search got (folders, cutShort and entriesVisited of the result).
GameSearchResult Search(const GameSearchPlaces& places, const std::atomic<bool>* stop) {
  GameSearchResult result;
  std::set<std::string> visited;
  std::set<std::string> foundCanonical;
  size_t entriesLeft = places.maxEntries;
  auto walkIn = [&](const fs::path& root) {
    return Walk{root, &visited, &result.folders, &foundCanonical, &entriesLeft, stop};
  };
  for (const fs::path& library : Libraries(places)) {
    walkIn(library).Games(library / "steamapps" / "common");
  }
  for (const std::string& folder : places.installFolders) {
    const fs::path canonical = CanonicalFolder(folder);
    if (!canonical.empty()) walkIn(canonical).Games(canonical);
  }
  result.entriesVisited = places.maxEntries - entriesLeft;
  // A stop request is the player's: only the limit cuts a search short.
  result.cutShort = entriesLeft == 0 && !(stop != nullptr && stop->load());
  return result;
}

}  // namespace

std::vector<std::string> FindGameFolders(const GameSearchPlaces& places, const std::atomic<bool>* stop) {
  return Search(places, stop).folders;
}

std::string LikelyGameParent(const GameSearchPlaces& places) {
  for (const fs::path& library : Libraries(places)) {
    std::error_code error;
    const fs::path common = library / "steamapps" / "common";
    if (fs::is_directory(common, error)) return Utf8Of(common);
  }
  for (const std::string& folder : places.installFolders) {
    const fs::path canonical = CanonicalFolder(folder);
    if (!canonical.empty()) return Utf8Of(canonical);
  }
  return {};
}

GameSearchResult SearchForGame(const GameSearchPlaces& places, const std::atomic<bool>* stop) {
  GameSearchResult result = Search(places, stop);
  result.likelyParent = LikelyGameParent(places);
  return result;
}
