#include "platform/posix/FaceFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace raster {

namespace {

// The cache file: a header, then one record a face, every part starting on 8 bytes so that a face's
// coverage is used where the file was read. Numbers are the machine's own: the file is the
// machine's own too. A file that does not add up is taken as no file.
constexpr char kMagic[8] = {'V', 'L', 'M', 'F', 'A', 'C', 'T', 'S'};
constexpr uint32_t kVersion = 1;

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t count;
  uint64_t checksum;  // XXH3-64 of everything behind the header
};

struct Record {
  uint32_t pathBytes;
  int32_t index;
  FaceStamp stamp;
  uint8_t opened;
  uint8_t scalable;
  uint8_t writesChinese;
  uint8_t hasCoverage;
  uint32_t unused;
};
static_assert(sizeof(Header) == 24 && sizeof(Record) == 48 && sizeof(Coverage) % 8 == 0);

size_t Padded(size_t bytes) {
  return (bytes + 7) & ~size_t{7};
}

// The cache file read whole, on 8-byte words for the coverage read in place. It is read, not mapped:
// a file cut short by someone else while mapped would stop the program.
using CacheBytes = std::vector<uint64_t>;

std::shared_ptr<const CacheBytes> ReadCacheFile(const std::string& path, size_t* size) {
  // Not blocking: a FIFO put at that name must not hold the program up; only a regular file is read.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  std::shared_ptr<CacheBytes> bytes;
  constexpr off_t kLargest = off_t{256} << 20;  // some 30,000 faces
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= off_t{sizeof(Header)} &&
      status.st_size < kLargest) {
    *size = static_cast<size_t>(status.st_size);
    bytes = std::make_shared<CacheBytes>((*size + 7) / 8);
    size_t read = 0;
    while (read < *size) {
      const ssize_t step = ::read(descriptor, reinterpret_cast<char*>(bytes->data()) + read, *size - read);
      if (step < 0 && errno == EINTR) continue;
      if (step <= 0) break;
      read += static_cast<size_t>(step);
    }
    if (read != *size) bytes = nullptr;
  }
  close(descriptor);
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

// Makes the folder the cache file goes in, and its parent: ~/.cache may not be there yet.
bool MakeFolderFor(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = file.substr(0, slash);
  const size_t parentSlash = folder.rfind('/');
  if (parentSlash != std::string::npos && parentSlash > 0) mkdir(folder.substr(0, parentSlash).c_str(), 0700);
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

FaceFactsStore::FaceFactsStore(std::string cacheFile) : cacheFile_(std::move(cacheFile)) {}
FaceFactsStore::~FaceFactsStore() = default;

void FaceFactsStore::LoadOnce() {
  if (loaded_) return;
  loaded_ = true;
  if (cacheFile_.empty()) return;
  size_t size = 0;
  const std::shared_ptr<const CacheBytes> file = ReadCacheFile(cacheFile_, &size);
  if (file == nullptr) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file->data());
  Header header;
  std::memcpy(&header, bytes, sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
      XXH3_64bits(bytes + sizeof header, size - sizeof header) != header.checksum) {
    return;
  }
  std::map<std::pair<std::string, int>, Entry> read;
  size_t at = sizeof header;
  for (uint32_t i = 0; i < header.count; ++i) {
    Record record;
    if (size - at < sizeof record) return;
    std::memcpy(&record, bytes + at, sizeof record);
    at += sizeof record;
    const size_t pathSpace = Padded(record.pathBytes);
    const size_t coverageSpace = record.hasCoverage != 0 ? sizeof(Coverage) : 0;
    if (size - at < pathSpace || size - at - pathSpace < coverageSpace) return;
    std::string path(reinterpret_cast<const char*>(bytes + at), record.pathBytes);
    at += pathSpace;
    FaceFacts facts{.opened = record.opened != 0,
                    .scalable = record.scalable != 0,
                    .writesChinese = record.writesChinese != 0,
                    .coverage = nullptr};
    if (coverageSpace != 0) {
      // Read in place: the facts keep the file's bytes.
      facts.coverage = std::shared_ptr<const Coverage>(file, reinterpret_cast<const Coverage*>(bytes + at));
      at += coverageSpace;
    }
    read[{std::move(path), record.index}] = Entry{record.stamp, std::move(facts)};
  }
  if (at == size) entries_ = std::move(read);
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
  entries_[{file, index}] = Entry{stamp, std::move(facts)};
  added_ = true;
}

bool FaceFactsStore::Save(const std::function<bool(const std::string&, const FaceStamp&)>& unchanged) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!added_ || cacheFile_.empty()) return !added_;
  std::string body;
  uint32_t count = 0;
  for (const auto& [key, entry] : entries_) {
    if (!unchanged(key.first, entry.stamp)) continue;
    const Record record{.pathBytes = static_cast<uint32_t>(key.first.size()),
                        .index = key.second,
                        .stamp = entry.stamp,
                        .opened = entry.facts.opened,
                        .scalable = entry.facts.scalable,
                        .writesChinese = entry.facts.writesChinese,
                        .hasCoverage = entry.facts.coverage != nullptr,
                        .unused = 0};
    body.append(reinterpret_cast<const char*>(&record), sizeof record);
    body.append(key.first);
    body.append(Padded(key.first.size()) - key.first.size(), '\0');
    if (entry.facts.coverage != nullptr)
      body.append(reinterpret_cast<const char*>(entry.facts.coverage->data()), sizeof(Coverage));
    ++count;
  }
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.count = count;
  header.checksum = XXH3_64bits(body.data(), body.size());
  body.insert(0, reinterpret_cast<const char*>(&header), sizeof header);

  // Written beside the cache file and renamed over it: a reader sees the old file or the new one, and
  // two programs saving at once leave one of theirs.
  if (!MakeFolderFor(cacheFile_)) return false;
  std::string temporary = cacheFile_ + ".XXXXXX";
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool written = WriteAll(descriptor, body);
  const bool closed = close(descriptor) == 0;
  if (!written || !closed || rename(temporary.c_str(), cacheFile_.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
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
