// What every installed face is asked before any of them draws: whether FreeType opens it, as an outline
// face, and which characters of the Basic Multilingual Plane its character map holds. A build asks this
// of every face on the system, and opening them all costs more than the rest of its checks together, so
// the answers are kept between runs in a cache file, each under the stamp of its face's file as it was
// read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace raster {

// What tells a face's file as it is now from the file it was.
struct FaceStamp {
  int64_t size = 0;
  int64_t modified = 0;        // nanoseconds
  uint64_t fileNumber = 0;     // a file put in place of another is a new one
  uint64_t directoryHash = 0;  // of the face's table directory, whose records carry each table's checksum
  bool operator==(const FaceStamp&) const = default;
};

inline constexpr size_t kCoverageWords = 0x10000 / 64;
using Coverage = std::array<uint64_t, kCoverageWords>;  // bit c % 64 of word c / 64: character c is mapped

struct FaceFacts {
  bool opened = false;         // FreeType opens the face
  bool scalable = false;       // as an outline face
  bool writesChinese = false;  // its character map holds a CJK unified ideograph (U+4E00..U+9FFF)
  std::shared_ptr<const Coverage> coverage;  // null when it does not open

  // Whether the character map holds c, of the Basic Multilingual Plane (false for any other).
  bool Maps(char32_t c) const {
    return coverage != nullptr && c < 0x10000 && ((*coverage)[c >> 6] >> (c & 63) & 1) != 0;
  }
};

// Facts by font file and face index, each with the stamp it was read under, loaded from a cache file on
// first need. Safe to use from several threads.
class FaceFactsStore {
 public:
  explicit FaceFactsStore(std::string cacheFile);  // empty: nothing is kept between runs
  ~FaceFactsStore();
  FaceFactsStore(const FaceFactsStore&) = delete;
  FaceFactsStore& operator=(const FaceFactsStore&) = delete;

  // The facts of the face when they were read under this very stamp.
  std::optional<FaceFacts> Find(const std::string& file, int index, const FaceStamp& stamp);
  void Add(const std::string& file, int index, const FaceStamp& stamp, FaceFacts facts);
  // Puts what is known in place of the cache file, in one step, when anything was added since it was
  // read; the faces of files `unchanged` no longer vouches for are left out. False when it could not.
  bool Save(const std::function<bool(const std::string& file, const FaceStamp& stamp)>& unchanged);

 private:
  struct Entry {
    FaceStamp stamp;
    FaceFacts facts;
  };
  void LoadOnce();

  std::mutex mutex_;
  const std::string cacheFile_;
  bool loaded_ = false;
  bool added_ = false;
  std::map<std::pair<std::string, int>, Entry> entries_;
};

// $XDG_CACHE_HOME/velmora-fonttool/face-facts (XDG_CACHE_HOME only when absolute), else under
// ~/.cache; empty when neither tells a place.
std::string FaceFactsCacheFile();

}  // namespace raster
