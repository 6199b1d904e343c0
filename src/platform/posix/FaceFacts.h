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
#include <string_view>
#include <utility>
#include <vector>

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
  // Taken from the cache file, not read from the font in this run. The file is the user's and may say
  // anything: an answer that turns a face away or is told to the player is read from the font again.
  bool kept = false;

  // Whether the character map holds c, of the Basic Multilingual Plane (false for any other).
  bool Maps(char32_t c) const {
    return coverage != nullptr && c < 0x10000 && ((*coverage)[c >> 6] >> (c & 63) & 1) != 0;
  }
  // The same answers, character maps compared by what they hold; where they came from aside.
  bool SameAnswers(const FaceFacts& other) const;
};

// ---- The cache file ----

// Its bounds. A machine with every face of a large font collection installed holds some 20,000 faces
// (each named instance of a variable font counts), but far fewer distinct character maps, kept once each
// at 8 KiB: 32 MiB holds 20,000 faces' records and some 3,500 maps. A file past either bound is taken as
// no file; what is saved stays within them. (The facts of a machine with 70 faces take some 220 KiB.)
inline constexpr size_t kLargestFaceFactsFile = size_t{32} << 20;
inline constexpr uint32_t kMostKeptFaces = 20000;
inline constexpr uint32_t kLongestKeptPath = 4096;  // bytes of a font file's path (PATH_MAX)

// One face's facts as the cache file keeps them.
struct KeptFace {
  std::string file;
  int index = 0;
  FaceStamp stamp;
  FaceFacts facts;
};

// A cache file's bytes, on 8-byte words so that the character maps in it are used where they were read.
struct FaceFactsFileBytes {
  std::vector<uint64_t> words;
  size_t size = 0;  // in bytes; the last word is filled up with zeros
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(words.data()); }
  static std::shared_ptr<const FaceFactsFileBytes> Copy(std::string_view bytes);
};

// The cache file's bytes for the faces, in their order, each distinct character map once. Bounds aside:
// the caller chooses what fits (longer paths are the caller's to leave out too).
std::string FormatFaceFactsFile(const std::vector<KeptFace>& faces);
// The faces the bytes hold, in their order, each `kept`, their character maps in the bytes (which they
// keep alive). Nothing when the bytes do not add up or pass a bound.
std::optional<std::vector<KeptFace>> ParseFaceFactsFile(
    const std::shared_ptr<const FaceFactsFileBytes>& bytes);

// Facts by font file and face index, each with the stamp it was read under, loaded from a cache file on
// first need. Safe to use from several threads.
//
// The cache file lives in a folder of its own; neither that folder nor the file is reached through a
// link (the folders above it may be links: ~/.cache on another disk). A file is saved beside the cache
// file and renamed over it; one that a run killed meanwhile left behind is removed by the first save of a
// later run, whether or not that has anything to write.
class FaceFactsStore {
 public:
  explicit FaceFactsStore(const std::string& cacheFile);  // empty: nothing is kept between runs
  ~FaceFactsStore();
  FaceFactsStore(const FaceFactsStore&) = delete;
  FaceFactsStore& operator=(const FaceFactsStore&) = delete;

  // The facts of the face when they were read under this very stamp.
  std::optional<FaceFacts> Find(const std::string& file, int index, const FaceStamp& stamp);
  // Facts read from the font. The same answers as the cache file's under the same stamp only mark those
  // as read in this run: there is nothing new to save.
  void Add(const std::string& file, int index, const FaceStamp& stamp, FaceFacts facts);
  // Puts what is known in place of the cache file, in one step, when anything was added since it was
  // read; the faces of files `unchanged` no longer vouches for are left out, and past the file's bounds
  // the faces that write Chinese (the costly ones to read) are kept first. False when it could not.
  bool Save(const std::function<bool(const std::string& file, const FaceStamp& stamp)>& unchanged);

 private:
  struct Entry {
    FaceStamp stamp;
    FaceFacts facts;
  };
  void LoadOnce();
  std::vector<KeptFace> FacesToSave(
      const std::function<bool(const std::string&, const FaceStamp&)>& unchanged) const;

  std::mutex mutex_;
  const std::string folder_;  // of the cache file
  const std::string name_;    // of the cache file in it
  bool loaded_ = false;
  bool added_ = false;
  bool swept_ = false;  // of what killed saves left
  std::map<std::pair<std::string, int>, Entry> entries_;
};

// $XDG_CACHE_HOME/velmora-fonttool/face-facts (XDG_CACHE_HOME only when absolute), else under
// ~/.cache; empty when neither tells a place.
std::string FaceFactsCacheFile();

}  // namespace raster
