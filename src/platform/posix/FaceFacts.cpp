#include "platform/posix/FaceFacts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <unordered_map>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace raster {

namespace {

// The cache file: a header, the distinct character maps, then one record a face with its file's path,
// every part starting on 8 bytes so that the maps are used where the file was read. Numbers are the
// machine's own: the file is the machine's own too. A file that does not add up is taken as no file.
constexpr char kMagic[8] = {'V', 'L', 'M', 'F', 'A', 'C', 'T', 'S'};
constexpr uint32_t kVersion = 2;
constexpr uint32_t kNoMap = 0xFFFFFFFF;

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t faces;
  uint32_t maps;
  uint32_t unused;
  uint64_t checksum;  // XXH3-64 of everything behind the header
};

struct Record {
  uint32_t pathBytes;
  int32_t index;
  FaceStamp stamp;
  uint8_t opened;
  uint8_t scalable;
  uint8_t writesChinese;
  uint8_t unused;
  uint32_t map;  // kNoMap for a face that does not open
};
static_assert(sizeof(Header) == 32 && sizeof(Record) == 48 && sizeof(Coverage) % 8 == 0);

size_t Padded(size_t bytes) {
  return (bytes + 7) & ~size_t{7};
}

size_t RecordBytes(const std::string& path) {
  return sizeof(Record) + Padded(path.size());
}

// Character maps by what they hold, each numbered in the order first met.
class MapNumbers {
 public:
  // The map's number, given now when it has none yet.
  uint32_t NumberOf(const Coverage& map) {
    if (const std::optional<uint32_t> number = Find(map)) return *number;
    const auto number = static_cast<uint32_t>(maps_.size());
    maps_.push_back(&map);
    byHash_.emplace(Hash(map), number);
    return number;
  }
  std::optional<uint32_t> Find(const Coverage& map) const {
    const auto [first, last] = byHash_.equal_range(Hash(map));
    for (auto at = first; at != last; ++at) {
      if (*maps_[at->second] == map) return at->second;
    }
    return std::nullopt;
  }
  const std::vector<const Coverage*>& maps() const { return maps_; }

 private:
  static uint64_t Hash(const Coverage& map) { return XXH3_64bits(map.data(), sizeof map); }

  std::unordered_multimap<uint64_t, uint32_t> byHash_;
  std::vector<const Coverage*> maps_;
};

// Where a cache file goes: the folder it alone lives in, and its name there.
std::pair<std::string, std::string> FolderAndName(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return {".", file};
  return {slash == 0 ? "/" : file.substr(0, slash), file.substr(slash + 1)};
}

// The cache's folder, never through a link at its own name; made, with its parent (~/.cache may not be
// there yet), when asked to. -1 when it cannot be opened.
int OpenCacheFolder(const std::string& folder, bool make) {
  if (make) {
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0) mkdir(folder.substr(0, slash).c_str(), 0700);
    mkdir(folder.c_str(), 0700);  // a link at that name stays a link, and the open below refuses it
  }
  return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::shared_ptr<const FaceFactsFileBytes> ReadCacheFile(int folder, const std::string& name) {
  // Not blocking: a FIFO put at that name must not hold the program up; only a regular file is read,
  // and only one within the file's bounds (a larger one would cost more to read than the faces).
  const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  struct stat status {};
  if (file.get() < 0 || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size < off_t{sizeof(Header)} || status.st_size > off_t{kLargestFaceFactsFile}) {
    return nullptr;
  }
  auto bytes = std::make_shared<FaceFactsFileBytes>();
  bytes->size = static_cast<size_t>(status.st_size);
  bytes->words.resize((bytes->size + 7) / 8);
  size_t read = 0;
  while (read < bytes->size) {
    const ssize_t step =
        ::read(file.get(), reinterpret_cast<char*>(bytes->words.data()) + read, bytes->size - read);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return nullptr;
    read += static_cast<size_t>(step);
  }
  return bytes;
}

bool WriteAll(int descriptor, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return false;
    written += static_cast<size_t>(step);
  }
  return true;
}

constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kUniqueLetters = 6;
constexpr time_t kLeftoverAge = 60;  // seconds; a live save takes well under one

// name.XXXXXX: a file a save writes before renaming it over the cache file.
bool IsTemporaryName(std::string_view entry, std::string_view name) {
  if (entry.size() != name.size() + 1 + kUniqueLetters || entry.substr(0, name.size()) != name ||
      entry[name.size()] != '.') {
    return false;
  }
  const std::string_view unique = entry.substr(name.size() + 1);
  return unique.find_first_not_of(kNameLetters) == std::string_view::npos;
}

// A new file name.XXXXXX in the folder, open for writing and locked for as long as it is open: a save
// holds it until the file is renamed, and the lock goes when the process dies, however it dies. -1 when
// none could be made.
int CreateTemporary(int folder, const std::string& name, std::string* temporary) {
  std::random_device random;
  std::uniform_int_distribution<size_t> letter(0, sizeof kNameLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = name + '.';
    for (size_t i = 0; i < kUniqueLetters; ++i) *temporary += kNameLetters[letter(random)];
    const int fd =
        openat(folder, temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      flock(fd, LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Removes the temporary files of saves that died: only regular files of that exact name, untouched for a
// minute, that no live save holds locked.
void RemoveLeftovers(int folder, const std::string& name) {
  const int scan = dup(folder);
  DIR* entries = scan >= 0 ? fdopendir(scan) : nullptr;
  if (entries == nullptr) {
    if (scan >= 0) close(scan);
    return;
  }
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(entries)) {
    if (!IsTemporaryName(entry->d_name, name)) continue;
    const Descriptor file(openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    struct stat byName {};
    if (file.get() < 0 || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        now - status.st_mtime < kLeftoverAge || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Only the file looked at goes, should the name have passed to another file meanwhile.
    if (fstatat(folder, entry->d_name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && byName.st_dev == status.st_dev &&
        byName.st_ino == status.st_ino) {
      unlinkat(folder, entry->d_name, 0);
    }
  }
  closedir(entries);
}

// Writes the bytes beside the cache file and renames them over it: a reader sees the old file or the new
// one, and saves at once leave one of theirs. Anything but a regular file at the name is left as it is.
bool ReplaceCacheFile(int folder, const std::string& name, const std::string& bytes) {
  struct stat existing {};
  if (fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(existing.st_mode))
    return false;
  std::string temporary;
  const int fd = CreateTemporary(folder, name, &temporary);
  if (fd < 0) return false;
  // Renamed while still locked: a clean-up never takes a file some save is about to put in place.
  const bool placed = WriteAll(fd, bytes) && renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
  if (!placed) unlinkat(folder, temporary.c_str(), 0);
  const bool closed = close(fd) == 0;
  return placed && closed;
}

}  // namespace

bool FaceFacts::SameAnswers(const FaceFacts& other) const {
  const bool sameMaps = coverage == nullptr || other.coverage == nullptr ? coverage == other.coverage
                                                                         : *coverage == *other.coverage;
  return opened == other.opened && scalable == other.scalable && writesChinese == other.writesChinese &&
         sameMaps;
}

std::shared_ptr<const FaceFactsFileBytes> FaceFactsFileBytes::Copy(std::string_view bytes) {
  auto copy = std::make_shared<FaceFactsFileBytes>();
  copy->size = bytes.size();
  copy->words.resize((bytes.size() + 7) / 8);
  if (!bytes.empty()) std::memcpy(copy->words.data(), bytes.data(), bytes.size());
  return copy;
}

std::string FormatFaceFactsFile(const std::vector<KeptFace>& faces) {
  MapNumbers numbers;
  std::string records;
  for (const KeptFace& face : faces) {
    const FaceFacts& facts = face.facts;
    const Record record{.pathBytes = static_cast<uint32_t>(face.file.size()),
                        .index = face.index,
                        .stamp = face.stamp,
                        .opened = facts.opened,
                        .scalable = facts.scalable,
                        .writesChinese = facts.writesChinese,
                        .unused = 0,
                        .map = facts.coverage != nullptr ? numbers.NumberOf(*facts.coverage) : kNoMap};
    records.append(reinterpret_cast<const char*>(&record), sizeof record);
    records.append(face.file);
    records.append(Padded(face.file.size()) - face.file.size(), '\0');
  }
  std::string body;
  body.reserve(numbers.maps().size() * sizeof(Coverage) + records.size());
  for (const Coverage* map : numbers.maps())
    body.append(reinterpret_cast<const char*>(map->data()), sizeof *map);
  body += records;

  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.faces = static_cast<uint32_t>(faces.size());
  header.maps = static_cast<uint32_t>(numbers.maps().size());
  header.checksum = XXH3_64bits(body.data(), body.size());
  std::string file(reinterpret_cast<const char*>(&header), sizeof header);
  return file + body;
}

std::optional<std::vector<KeptFace>> ParseFaceFactsFile(
    const std::shared_ptr<const FaceFactsFileBytes>& file) {
  const size_t size = file->size;
  const uint8_t* bytes = file->data();
  Header header;
  if (size < sizeof header || size > kLargestFaceFactsFile) return std::nullopt;
  std::memcpy(&header, bytes, sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
      header.unused != 0 || header.faces > kMostKeptFaces ||
      header.maps > (size - sizeof header) / sizeof(Coverage) ||
      XXH3_64bits(bytes + sizeof header, size - sizeof header) != header.checksum) {
    return std::nullopt;
  }
  const uint8_t* maps = bytes + sizeof header;
  size_t at = sizeof header + size_t{header.maps} * sizeof(Coverage);
  std::vector<KeptFace> faces;
  faces.reserve(header.faces);
  for (uint32_t i = 0; i < header.faces; ++i) {
    Record record;
    if (size - at < sizeof record) return std::nullopt;
    std::memcpy(&record, bytes + at, sizeof record);
    at += sizeof record;
    if (record.unused != 0 || record.pathBytes > kLongestKeptPath || size - at < Padded(record.pathBytes) ||
        (record.map != kNoMap && record.map >= header.maps)) {
      return std::nullopt;
    }
    KeptFace face{.file = std::string(reinterpret_cast<const char*>(bytes + at), record.pathBytes),
                  .index = record.index,
                  .stamp = record.stamp,
                  .facts = {.opened = record.opened != 0,
                            .scalable = record.scalable != 0,
                            .writesChinese = record.writesChinese != 0,
                            .coverage = nullptr,
                            .kept = true}};
    at += Padded(record.pathBytes);
    if (record.map != kNoMap) {
      // Read in place: the facts keep the file's bytes.
      face.facts.coverage = std::shared_ptr<const Coverage>(
          file, reinterpret_cast<const Coverage*>(maps + size_t{record.map} * sizeof(Coverage)));
    }
    faces.push_back(std::move(face));
  }
  if (at != size) return std::nullopt;
  return faces;
}

FaceFactsStore::FaceFactsStore(const std::string& cacheFile)
    : folder_(FolderAndName(cacheFile).first), name_(FolderAndName(cacheFile).second) {}
FaceFactsStore::~FaceFactsStore() = default;

void FaceFactsStore::LoadOnce() {
  if (loaded_) return;
  loaded_ = true;
  if (name_.empty()) return;
  const Descriptor folder(OpenCacheFolder(folder_, false));
  if (folder.get() < 0) return;
  const std::shared_ptr<const FaceFactsFileBytes> bytes = ReadCacheFile(folder.get(), name_);
  if (bytes == nullptr) return;
  std::optional<std::vector<KeptFace>> faces = ParseFaceFactsFile(bytes);
  if (!faces) return;
  for (KeptFace& face : *faces) {
    entries_[{std::move(face.file), face.index}] = Entry{face.stamp, std::move(face.facts)};
  }
}

std::optional<FaceFacts> FaceFactsStore::Find(const std::string& file, int index, const FaceStamp& stamp) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadOnce();
  const auto found = entries_.find({file, index});
  if (found == entries_.end() || !(found->second.stamp == stamp)) return std::nullopt;
  return found->second.facts;
}

void FaceFactsStore::Add(const std::string& file, int index, const FaceStamp& stamp, FaceFacts facts) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadOnce();
  facts.kept = false;
  const auto found = entries_.find({file, index});
  if (found != entries_.end() && found->second.stamp == stamp && found->second.facts.SameAnswers(facts)) {
    found->second.facts.kept = false;
    return;
  }
  entries_[{file, index}] = Entry{stamp, std::move(facts)};
  added_ = true;
}

std::vector<KeptFace> FaceFactsStore::FacesToSave(
    const std::function<bool(const std::string&, const FaceStamp&)>& unchanged) const {
  std::vector<const std::pair<const std::pair<std::string, int>, Entry>*> order;
  for (const auto& entry : entries_) order.push_back(&entry);
  std::stable_partition(order.begin(), order.end(),
                        [](const auto* entry) { return entry->second.facts.writesChinese; });
  MapNumbers numbers;
  size_t bytes = sizeof(Header);
  std::vector<KeptFace> faces;
  for (const auto* entry : order) {
    const auto& [key, kept] = *entry;
    if (faces.size() == kMostKeptFaces) break;
    if (key.first.size() > kLongestKeptPath || !unchanged(key.first, kept.stamp)) continue;
    const bool newMap = kept.facts.coverage != nullptr && !numbers.Find(*kept.facts.coverage);
    const size_t more = RecordBytes(key.first) + (newMap ? sizeof(Coverage) : 0);
    if (bytes + more > kLargestFaceFactsFile) continue;
    if (newMap) numbers.NumberOf(*kept.facts.coverage);
    bytes += more;
    faces.push_back({key.first, key.second, kept.stamp, kept.facts});
  }
  return faces;
}

bool FaceFactsStore::Save(const std::function<bool(const std::string&, const FaceStamp&)>& unchanged) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (name_.empty() || (!added_ && swept_)) return !added_;
  const Descriptor folder(OpenCacheFolder(folder_, added_));
  if (folder.get() < 0) return !added_;
  if (!swept_) RemoveLeftovers(folder.get(), name_);
  swept_ = true;
  if (!added_) return true;
  if (!ReplaceCacheFile(folder.get(), name_, FormatFaceFactsFile(FacesToSave(unchanged)))) return false;
  added_ = false;
  return true;
}

std::string FaceFactsCacheFile() {
  constexpr char kName[] = "/velmora-fonttool/face-facts";
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return std::string(cache) + kName;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache" + kName;
  return {};
}

}  // namespace raster
