#include "platform/posix/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/posix/FaceFacts.h"
#include "platform/posix/SfntTables.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace raster {

namespace {

// FreeType's library objects, made on first use and kept for the life of the process. Opening and
// closing faces touches a library's shared state, under its lock; everything else is per face: faces
// draw on different threads at once, each face used by one thread at a time. Threads open their faces
// in libraries of their own (in turn, as they first open one), so that faces opened on several
// threads at once do not queue for one lock.
struct Library {
  std::mutex mutex;
  FT_Library library = nullptr;
  bool made = false;
};
constexpr size_t kLibraries = 4;

Library& LibraryAt(size_t i) {
  static auto* libraries = new Library[kLibraries];  // outlives every static destructor that might close a face
  return libraries[i];
}

// What tells a changed font file from the one that was read.
struct FileStamp {
  int64_t size = 0;
  int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampFrom(const struct stat& status) {
  return FileStamp{static_cast<int64_t>(status.st_size),
                   static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::optional<FileStamp> StampOf(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return std::nullopt;
  return StampFrom(status);
}

// A font file mapped into memory whole.
struct Mapping {
  void* data = MAP_FAILED;
  size_t size = 0;
  ~Mapping() {
    if (data != MAP_FAILED) munmap(data, size);
  }
};

// Each font file mapped once for the life of the process (until it changes), for every face opened of
// it: mapping a file for each face and unmapping it after costs page faults for the same pages again,
// and each unmapping in a process with threads stops the other cores to flush their address caches.
class MappedFiles {
 public:
  // The file's mapping, shared by whoever holds it; null when it cannot be mapped.
  std::shared_ptr<const Mapping> Map(const std::string& file, const FileStamp& stamp) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& [known, mapping] = files_[file];
    if (mapping != nullptr && known == stamp) return mapping;
    mapping = nullptr;
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    auto made = std::make_shared<Mapping>();
    made->size = static_cast<size_t>(stamp.size);
    if (made->size > 0) made->data = mmap(nullptr, made->size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    close(descriptor);
    if (made->data == MAP_FAILED) return nullptr;
    known = stamp;
    mapping = std::move(made);
    return mapping;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::pair<FileStamp, std::shared_ptr<const Mapping>>> files_;
};

MappedFiles& Files() {
  static auto* files = new MappedFiles();  // outlives every static destructor that might open a face
  return *files;
}

// A face of `file` (as it is now: `stamp`) opened in the calling thread's library, from the file's
// mapping; null when it will not open.
FT_Face NewFace(const std::string& file, int index, const FileStamp& stamp) {
  const std::shared_ptr<const Mapping> mapping = Files().Map(file, stamp);
  if (mapping == nullptr) return nullptr;
  static std::atomic<size_t> threads{0};
  thread_local const size_t mine = threads.fetch_add(1) % kLibraries;
  Library& library = LibraryAt(mine);
  std::lock_guard<std::mutex> lock(library.mutex);
  if (!library.made) {
    library.made = true;
    if (FT_Init_FreeType(&library.library) != 0) library.library = nullptr;
  }
  FT_Face face = nullptr;
  if (library.library == nullptr ||
      FT_New_Memory_Face(library.library, static_cast<const FT_Byte*>(mapping->data),
                         static_cast<FT_Long>(mapping->size), index, &face) != 0) {
    return nullptr;
  }
  // The face keeps the mapping it reads from until it is done.
  face->generic.data = new std::shared_ptr<const Mapping>(mapping);
  face->generic.finalizer = [](void* object) {
    delete static_cast<std::shared_ptr<const Mapping>*>(static_cast<FT_Face>(object)->generic.data);
  };
  return face;
}

FT_Face NewFace(const std::string& file, int index) {
  const std::optional<FileStamp> stamp = StampOf(file);
  return stamp ? NewFace(file, index, *stamp) : nullptr;
}

void DoneFace(FT_Face face) {
  if (face == nullptr) return;
  for (size_t i = 0; i < kLibraries; ++i) {
    Library& library = LibraryAt(i);
    std::lock_guard<std::mutex> lock(library.mutex);
    if (library.library != nullptr && library.library == face->glyph->library) {
      FT_Done_Face(face);
      return;
    }
  }
}

// Rounds a / b to the nearest integer, halves up; b > 0, a ≥ 0.
int RoundDiv(int64_t a, int64_t b) {
  return static_cast<int>((2 * a + b) / (2 * b));
}

uint16_t ReadU16(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}
int16_t ReadS16(std::span<const uint8_t> data, size_t at) {
  return static_cast<int16_t>(ReadU16(data, at));
}

FT_Pos Floor64(FT_Pos x) {
  return x & ~FT_Pos{63};
}
FT_Pos Ceil64(FT_Pos x) {
  return (x + 63) & ~FT_Pos{63};
}

constexpr int kDefaultCellHeight = 16;

}  // namespace

std::optional<SizeChoice> VdmxSizeForHeight(std::span<const uint8_t> vdmx, int cellHeight) {
  constexpr size_t kHeaderBytes = 6, kRatioBytes = 4, kGroupHeaderBytes = 4, kEntryBytes = 6;
  if (vdmx.size() < kHeaderBytes || cellHeight <= 0) return std::nullopt;
  const size_t ratios = ReadU16(vdmx, 4);
  const size_t offsetsAt = kHeaderBytes + ratios * kRatioBytes;
  if (vdmx.size() < offsetsAt + ratios * 2) return std::nullopt;

  for (size_t r = 0; r < ratios; ++r) {
    const size_t at = kHeaderBytes + r * kRatioBytes;
    const uint8_t xRatio = vdmx[at + 1], yStart = vdmx[at + 2], yEnd = vdmx[at + 3];
    // A 1:1 device fits a record for all ratios (all zero) or one whose y range holds x.
    const bool fits = (xRatio == 0 && yStart == 0 && yEnd == 0) || (yStart <= xRatio && xRatio <= yEnd);
    if (!fits) continue;

    const size_t group = ReadU16(vdmx, offsetsAt + r * 2);
    if (vdmx.size() < group + kGroupHeaderBytes) return std::nullopt;
    const size_t entries = ReadU16(vdmx, group);
    if (vdmx.size() < group + kGroupHeaderBytes + entries * kEntryBytes) return std::nullopt;

    std::optional<SizeChoice> best;
    bool reached = false;
    for (size_t e = 0; e < entries; ++e) {
      const size_t entry = group + kGroupHeaderBytes + e * kEntryBytes;
      const int ppem = ReadU16(vdmx, entry);
      const int yMax = ReadS16(vdmx, entry + 2);
      const int yMin = ReadS16(vdmx, entry + 4);
      if (yMax - yMin > cellHeight) {
        reached = true;
        break;
      }
      if (yMax - yMin == cellHeight) reached = true;
      if (ppem > 0) best = SizeChoice{ppem, yMax, -yMin};
    }
    return reached ? best : std::nullopt;
  }
  return std::nullopt;
}

SizeChoice ChooseSize(const FaceVerticalMetrics& metrics, int height, std::span<const uint8_t> vdmx) {
  if (height == 0) height = kDefaultCellHeight;
  if (height > 0) {
    if (const std::optional<SizeChoice> fromTable = VdmxSizeForHeight(vdmx, height)) return *fromTable;
  }

  int ascent = metrics.winAscent;
  int descent = std::abs(metrics.winDescent);
  if (ascent + descent == 0) {
    ascent = metrics.hheaAscent;
    descent = -metrics.hheaDescent;
  }
  const int64_t units = static_cast<int64_t>(ascent) + descent;
  const int64_t upem = metrics.unitsPerEm;
  SizeChoice choice;
  if (units <= 0 || upem <= 0 || ascent < 0 || descent < 0) {
    // No usable vertical metrics: the em fills the cell, four fifths of it above the baseline.
    choice.ppem = std::abs(height);
    choice.ascent = RoundDiv(int64_t{4} * choice.ppem, 5);
    choice.descent = choice.ppem - choice.ascent;
    return choice;
  }
  if (height > 0) {
    choice.ppem = RoundDiv(upem * height, units);
    if (choice.ppem > 1 && RoundDiv(units * choice.ppem, upem) > height) --choice.ppem;
  } else {
    choice.ppem = -height;
  }
  choice.ppem = std::max(choice.ppem, 1);
  choice.ascent = RoundDiv(int64_t{ascent} * choice.ppem, upem);
  choice.descent = RoundDiv(int64_t{descent} * choice.ppem, upem);
  return choice;
}

namespace {

// Faces a sized face gave back, kept open for the next font of the same face: a build creates fonts of a
// few faces again and again (each table, each drawing thread, each candidate height of a fallback match),
// and opening a large collection's face costs more than drawing dozens of its glyphs. A face is lent to
// one sized face at a time, which draws it at a size of its own; sizes are the only state a font adds.
class FacePool {
 public:
  // An idle face of the file (unchanged since it was opened), or a newly opened one; null on failure.
  FT_Face Take(const std::string& file, int index) {
    const std::optional<FileStamp> stamp = StampOf(file);
    if (!stamp) return nullptr;
    std::vector<FT_Face> stale;
    FT_Face found = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto entry = idle_.begin(); entry != idle_.end();) {
        if (entry->file != file || entry->index != index) {
          ++entry;
        } else if (entry->stamp != *stamp) {
          stale.push_back(entry->face);
          stamps_.erase(entry->face);
          entry = idle_.erase(entry);
        } else {
          found = entry->face;
          idle_.erase(entry);
          break;
        }
      }
    }
    for (FT_Face face : stale) DoneFace(face);
    if (found != nullptr) return found;
    found = NewFace(file, index, *stamp);
    if (found == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    stamps_[found] = *stamp;
    return found;
  }

  // Takes the face back; the longest idle beyond the pool's size is closed.
  void Give(const std::string& file, int index, FT_Face face) {
    FT_Face closed = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      idle_.push_front({file, index, stamps_[face], face});
      if (idle_.size() > kIdleFaces) {
        closed = idle_.back().face;
        stamps_.erase(closed);
        idle_.pop_back();
      }
    }
    DoneFace(closed);
  }

 private:
  static constexpr size_t kIdleFaces = 16;
  struct Idle {
    std::string file;
    int index = 0;
    FileStamp stamp;
    FT_Face face = nullptr;
  };
  std::mutex mutex_;
  std::list<Idle> idle_;  // the most recently given back first
  std::map<FT_Face, FileStamp> stamps_;  // of every face the pool opened and has not closed
};

FacePool& Pool() {
  static auto* pool = new FacePool();  // outlives every static destructor that might give a face back
  return *pool;
}

}  // namespace

struct SizedFace::Face {
  std::string file;
  int index = 0;
  FT_Face face = nullptr;
  FT_Size size = nullptr;  // this font's own size of the shared face
  ~Face() {
    if (face == nullptr) return;
    if (size != nullptr) FT_Done_Size(size);
    Pool().Give(file, index, face);
  }
};

SizedFace::SizedFace(std::unique_ptr<Face> face) : face_(std::move(face)) {}
SizedFace::~SizedFace() = default;

std::unique_ptr<SizedFace> SizedFace::Open(const std::string& file, int index, int height) {
  auto face = std::make_unique<Face>();
  face->file = file;
  face->index = index;
  face->face = Pool().Take(file, index);
  if (face->face == nullptr) return nullptr;
  if (FT_New_Size(face->face, &face->size) != 0 || FT_Activate_Size(face->size) != 0) return nullptr;
  FT_Face ft = face->face;
  if (!FT_IS_SCALABLE(ft)) return nullptr;

  FaceVerticalMetrics vertical;
  vertical.unitsPerEm = ft->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  if (os2 != nullptr && os2->version != 0xFFFF) {
    vertical.winAscent = os2->usWinAscent;
    // Some fonts store the descent negated; its magnitude is what counts.
    vertical.winDescent = std::abs(static_cast<int16_t>(os2->usWinDescent));
  }
  vertical.hheaAscent = hhea != nullptr ? hhea->Ascender : ft->ascender;
  vertical.hheaDescent = hhea != nullptr ? hhea->Descender : ft->descender;

  std::vector<uint8_t> vdmx;
  FT_ULong vdmxLength = 0;
  if (FT_Load_Sfnt_Table(ft, TTAG_VDMX, 0, nullptr, &vdmxLength) == 0 && vdmxLength > 0) {
    vdmx.resize(vdmxLength);
    if (FT_Load_Sfnt_Table(ft, TTAG_VDMX, 0, vdmx.data(), &vdmxLength) != 0) vdmx.clear();
  }

  const SizeChoice size = ChooseSize(vertical, height, vdmx);
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size.ppem)) != 0) return nullptr;

  std::unique_ptr<SizedFace> sized(new SizedFace(std::move(face)));
  LineMetrics& line = sized->metrics_;
  line.size = size;
  line.internalLeading = std::max(0, size.ascent + size.descent - size.ppem);
  const int64_t upem = std::max<int64_t>(ft->units_per_EM, 1);
  if (hhea != nullptr) {
    const int64_t lineUnits = int64_t{hhea->Ascender} - hhea->Descender + hhea->Line_Gap;
    const int64_t cellUnits = int64_t{vertical.winAscent} + vertical.winDescent;
    if (cellUnits > 0)
      line.externalLeading =
          std::max(0, RoundDiv(std::max<int64_t>(0, lineUnits - cellUnits) * size.ppem, upem));
  }
  if (os2 != nullptr && os2->version != 0xFFFF) {
    line.averageCharWidth = RoundDiv(std::max<int64_t>(0, os2->xAvgCharWidth) * size.ppem, upem);
    line.weight = os2->usWeightClass;
  }
  line.maxCharWidth = RoundDiv(std::max<int64_t>(0, ft->bbox.xMax - ft->bbox.xMin) * size.ppem, upem);
  line.fixedPitch = FT_IS_FIXED_WIDTH(ft);
  return sized;
}

bool SizedFace::HasGlyph(char32_t codePoint) const {
  return FT_Get_Char_Index(face_->face, codePoint) != 0;
}

bool SizedFace::LoadTable(uint32_t tag, std::vector<uint8_t>* out) const {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face_->face, tag, 0, nullptr, &length) != 0) return false;
  out->assign(length, 0);
  return length == 0 || FT_Load_Sfnt_Table(face_->face, tag, 0, out->data(), &length) == 0;
}

bool SizedFace::Render(char32_t codePoint, RasterGlyph* out) {
  FT_Face ft = face_->face;
  const FT_UInt index = FT_Get_Char_Index(ft, codePoint);  // 0: the missing glyph
  constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
  if (FT_Load_Glyph(ft, index, kLoadFlags) != 0 &&
      FT_Load_Glyph(ft, index, kLoadFlags | FT_LOAD_NO_HINTING) != 0) {
    return false;
  }
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;

  // The black box is the glyph's box clipped to the cell's rows, widened to whole pixels.
  const FT_Glyph_Metrics& m = slot->metrics;
  const FT_Pos top = std::min<FT_Pos>(m.horiBearingY, FT_Pos{64} * metrics_.size.ascent);
  const FT_Pos bottom = std::max<FT_Pos>(m.horiBearingY - m.height, FT_Pos{-64} * metrics_.size.descent);
  const FT_Pos xMin = Floor64(m.horiBearingX);
  const FT_Pos xMax = Ceil64(m.horiBearingX + m.width);
  const FT_Pos yMax = Ceil64(top);
  const FT_Pos yMin = Floor64(bottom);
  out->blackBoxX = static_cast<uint32_t>(std::max<FT_Pos>((xMax - xMin) / 64, 1));
  out->blackBoxY = static_cast<uint32_t>(std::max<FT_Pos>((yMax - yMin) / 64, 1));
  out->originX = static_cast<int32_t>(xMin / 64);
  out->originY = static_cast<int32_t>(yMax / 64);
  out->advanceX = static_cast<int16_t>((slot->advance.x + 32) / 64);
  out->pitch = (out->blackBoxX + 3) & ~3u;
  out->bits.clear();
  if (slot->outline.n_points == 0) return true;

  out->bits.assign(static_cast<size_t>(out->pitch) * out->blackBoxY, 0);
  // Rows run top down from yMax; whatever ink lies outside the box is cut by the raster's clip.
  FT_Outline_Translate(&slot->outline, -xMin, -(yMax - FT_Pos{64} * out->blackBoxY));
  FT_Bitmap target{};
  target.rows = out->blackBoxY;
  target.width = out->blackBoxX;
  target.pitch = static_cast<int>(out->pitch);
  target.buffer = out->bits.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (FT_Outline_Get_Bitmap(slot->library, &slot->outline, &target) != 0) return false;
  // 256 levels to the 17 of a 4-bit grey bitmap (0..16).
  for (uint8_t& value : out->bits) value = static_cast<uint8_t>((value * 17) >> 8);
  return true;
}

namespace {

// An unsized face, open for one question.
class OpenFace {
 public:
  OpenFace(const std::string& file, int index) : face_(NewFace(file, index)) {}
  ~OpenFace() { DoneFace(face_); }
  OpenFace(const OpenFace&) = delete;
  OpenFace& operator=(const OpenFace&) = delete;
  FT_Face get() const { return face_; }

 private:
  FT_Face face_ = nullptr;
};

// Whether the face maps a character of the unified ideographs.
bool MapsAnIdeograph(FT_Face face) {
  constexpr FT_ULong kFirstIdeograph = 0x4E00, kLastIdeograph = 0x9FFF;
  FT_UInt glyph = 0;
  const FT_ULong next = FT_Get_Next_Char(face, kFirstIdeograph - 1, &glyph);
  return glyph != 0 && next <= kLastIdeograph;
}

FaceFactsStore& KnownFacts() {
  static auto* store = new FaceFactsStore(FaceFactsCacheFile());  // outlives every static destructor that asks
  return *store;
}

}  // namespace

std::optional<FaceStamp> StampOfFace(const std::string& file, int index) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return std::nullopt;
  const FileStamp fileStamp = StampFrom(status);
  const std::shared_ptr<const Mapping> mapping = Files().Map(file, fileStamp);
  if (mapping == nullptr) return std::nullopt;
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(mapping->data), mapping->size);
  constexpr size_t kHeadBytes = 4096;
  const std::optional<sfnt::Directory> directory = sfnt::FindDirectory(bytes, index);
  const std::span<const uint8_t> hashed =
      directory ? bytes.subspan(directory->offset, directory->size) : bytes.first(std::min(bytes.size(), kHeadBytes));
  return FaceStamp{fileStamp.size, fileStamp.modified, static_cast<uint64_t>(status.st_ino),
                   XXH3_64bits(hashed.data(), hashed.size())};
}

namespace {

// The facts of a face, read by opening it (the face then waits in the pool for a font of it).
FaceFacts ReadFacts(const std::string& file, int index) {
  FaceFacts facts;
  FT_Face face = Pool().Take(file, index);
  if (face == nullptr) return facts;
  facts.opened = true;
  facts.scalable = FT_IS_SCALABLE(face);
  facts.writesChinese = MapsAnIdeograph(face);
  auto coverage = std::make_shared<Coverage>();
  FT_UInt glyph = 0;
  for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0 && c < 0x10000; c = FT_Get_Next_Char(face, c, &glyph))
    (*coverage)[c >> 6] |= uint64_t{1} << (c & 63);
  facts.coverage = std::move(coverage);
  Pool().Give(file, index, face);
  return facts;
}

// Whether facts kept from an earlier run will do, or the font itself is read (once a run: what it says
// is kept in their place).
enum class FactsFrom { kCacheOrFont, kFont };

// The facts of the face as its file is now: known ones, else read now. Nothing when its file cannot be
// read.
std::optional<FaceFacts> FactsOf(const std::string& file, int index,
                                 FactsFrom from = FactsFrom::kCacheOrFont) {
  const std::optional<FaceStamp> stamp = StampOfFace(file, index);
  if (!stamp) return std::nullopt;
  std::optional<FaceFacts> known = KnownFacts().Find(file, index, *stamp);
  if (known && !(from == FactsFrom::kFont && known->kept)) return known;
  FaceFacts facts = ReadFacts(file, index);
  KnownFacts().Add(file, index, *stamp, facts);
  return facts;
}

// A question whose "no" turns the face away: a "no" from the cache file is asked of the font again, so
// that a damaged cache never hides a face. Faces that are turned away are mostly faces without Chinese,
// whose small character maps read in a fraction of a millisecond.
template <typename Question>
bool AskWithoutTrustingANo(const std::string& file, int index, const Question& question) {
  std::optional<FaceFacts> facts = FactsOf(file, index);
  if (facts && question(*facts)) return true;
  if (!facts || !facts->kept) return false;
  facts = FactsOf(file, index, FactsFrom::kFont);
  return facts && question(*facts);
}

}  // namespace

bool FaceMapsAnyOf(const std::string& file, int index, std::span<const char32_t> codePoints) {
  if (std::all_of(codePoints.begin(), codePoints.end(), [](char32_t c) { return c < 0x10000; })) {
    return AskWithoutTrustingANo(file, index, [&](const FaceFacts& facts) {
      return facts.opened &&
             std::any_of(codePoints.begin(), codePoints.end(), [&](char32_t c) { return facts.Maps(c); });
    });
  }
  const OpenFace face(file, index);
  return face.get() != nullptr && std::any_of(codePoints.begin(), codePoints.end(), [&](char32_t c) {
           return FT_Get_Char_Index(face.get(), c) != 0;
         });
}

bool FaceWritesChinese(const std::string& file, int index) {
  return AskWithoutTrustingANo(file, index, [](const FaceFacts& facts) { return facts.writesChinese; });
}

void SaveFaceFacts() {
  KnownFacts().Save([](const std::string& file, const FaceStamp& stamp) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && StampFrom(status) == FileStamp{stamp.size, stamp.modified} &&
           static_cast<uint64_t>(status.st_ino) == stamp.fileNumber;
  });
}

SizedFace* MatchedFace::Sized() {
  if (face == nullptr && !failed) {
    face = SizedFace::Open(file, index, height);
    failed = face == nullptr;
  }
  return face.get();
}

void MatchedFace::ReadFactsFromTheFont() {
  if (face != nullptr || !facts.kept) return;
  if (std::optional<FaceFacts> read = FactsOf(file, index, FactsFrom::kFont)) facts = std::move(*read);
}

bool MatchedFace::HasGlyph(char32_t codePoint) {
  if (face == nullptr && facts.coverage != nullptr && codePoint < 0x10000) return facts.Maps(codePoint);
  SizedFace* sized = Sized();
  return sized != nullptr && sized->HasGlyph(codePoint);
}

bool MatchedFace::LoadTable(uint32_t tag, std::vector<uint8_t>* out) {
  if (face == nullptr) {
    // Read from the file where its table directory can be: FreeType would read the same bytes.
    if (const std::optional<FileStamp> stamp = StampOf(file)) {
      if (const std::shared_ptr<const Mapping> mapping = Files().Map(file, *stamp)) {
        const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(mapping->data), mapping->size);
        if (sfnt::FindDirectory(bytes, index)) {
          const std::optional<std::span<const uint8_t>> table = sfnt::FindTable(bytes, index, tag);
          if (!table) return false;
          out->assign(table->begin(), table->end());
          return true;
        }
      }
    }
  }
  SizedFace* sized = Sized();
  return sized != nullptr && sized->LoadTable(tag, out);
}

std::optional<MatchedFace> OpenMatchedFace(const fontmatch::FaceRequest& request, int height) {
  std::vector<fontmatch::FaceCandidate> candidates = fontmatch::SortFaces(request);
  const auto writesChinese = [](const fontmatch::FaceCandidate& face) {
    return FaceWritesChinese(face.file, face.index);
  };
  while (true) {
    const int chosen = fontmatch::ChoosePrimaryFace(candidates, request, writesChinese);
    if (chosen < 0) return std::nullopt;
    const fontmatch::FaceCandidate& candidate = candidates[chosen];
    const std::optional<FaceFacts> facts = FactsOf(candidate.file, candidate.index);
    MatchedFace matched;
    matched.family = candidate.families.empty() ? std::string() : candidate.families.front();
    matched.file = candidate.file;
    matched.index = candidate.index;
    matched.height = height;
    if (facts) matched.facts = *facts;
    // A face known to open as an outline face is opened when it is first measured or drawn: reading a
    // face's names and characters needs no opening. Any other face is tried now.
    if ((facts && facts->scalable) || matched.Sized() != nullptr) return matched;
    candidates.erase(candidates.begin() + chosen);
  }
}

}  // namespace raster
