#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/posix/FaceFacts.h"
#include "platform/posix/GlyphRasterizer.h"
#include "platform/posix/SfntTables.h"

namespace {

const std::string kUming = "/usr/share/fonts/truetype/arphic/uming.ttc";
const std::string kKai = "/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf";
const std::string kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

constexpr uint32_t Tag(const char (&name)[5]) {
  return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
         static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FreeTypeFace(const std::string& file, int index) {
    FT_Init_FreeType(&library);
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) face = nullptr;
  }
  ~FreeTypeFace() {
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
};

// A table read straight from the file is the one FreeType reads, for faces of collections, TrueType and
// CFF fonts, and tables a face has or lacks.
TEST(SfntTables, ATableReadFromTheFileIsTheOneFreeTypeReads) {
  const struct {
    std::string file;
    int index;
  } faces[] = {{kUming, 0}, {kUming, 3}, {kKai, 0}, {kNotoCjk, 2}, {kDejaVu, 0}};
  for (const auto& [file, index] : faces) {
    SCOPED_TRACE(file + " " + std::to_string(index));
    const std::string bytes = ReadWholeFile(file);
    const FreeTypeFace ft(file, index);
    ASSERT_NE(ft.face, nullptr);
    for (const uint32_t tag : {Tag("name"), Tag("OS/2"), Tag("head"), Tag("cmap"), Tag("VDMX"), Tag("zzzz")}) {
      FT_ULong length = 0;
      std::vector<uint8_t> expected;
      const bool has = FT_Load_Sfnt_Table(ft.face, tag, 0, nullptr, &length) == 0;
      if (has) {
        expected.resize(length);
        ASSERT_EQ(FT_Load_Sfnt_Table(ft.face, tag, 0, expected.data(), &length), 0);
      }
      const std::optional<std::span<const uint8_t>> table = sfnt::FindTable(Bytes(bytes), index, tag);
      ASSERT_EQ(table.has_value(), has) << tag;
      if (has) EXPECT_TRUE(std::equal(table->begin(), table->end(), expected.begin(), expected.end()));
    }
  }
}

// A small font file: the offset table and the records, then the tables' bytes.
std::string SfntFile(const std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>& records, size_t size) {
  std::string file(size, '\0');
  const auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (24 - 8 * i));
  };
  put32(0, 0x00010000);
  file[4] = 0;
  file[5] = static_cast<char>(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& [tag, offset, length] = records[i];
    put32(12 + 16 * i, tag);
    put32(12 + 16 * i + 8, offset);
    put32(12 + 16 * i + 12, length);
  }
  return file;
}

TEST(SfntTables, BrokenRecordsAndFilesAreNoTables) {
  // A record of length 0 and one past the end are passed over; the next record of the tag counts.
  const std::string file = SfntFile({{Tag("name"), 100, 0}, {Tag("name"), 90, 100}, {Tag("name"), 60, 8}}, 120);
  const std::optional<std::span<const uint8_t>> name = sfnt::FindTable(Bytes(file), 0, Tag("name"));
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->data(), Bytes(file).data() + 60);
  EXPECT_EQ(name->size(), 8u);
  EXPECT_FALSE(sfnt::FindTable(Bytes(file), 0, Tag("OS/2")));
  EXPECT_FALSE(sfnt::FindTable(Bytes(file), 1, Tag("name")));  // a single font holds face 0 only

  const std::string collection = ReadWholeFile(kUming);
  EXPECT_TRUE(sfnt::FindDirectory(Bytes(collection), 3));
  EXPECT_FALSE(sfnt::FindDirectory(Bytes(collection), 4));   // the collection holds four faces
  EXPECT_TRUE(sfnt::FindDirectory(Bytes(collection), 1 | 2 << 16));  // a named instance of face 1
  EXPECT_FALSE(sfnt::FindDirectory(Bytes(collection.substr(0, 14)), 0));  // cut inside the face list
  EXPECT_FALSE(sfnt::FindDirectory(Bytes(file.substr(0, 40)), 0));  // cut inside the records
  EXPECT_FALSE(sfnt::FindDirectory(Bytes(std::string("wOFF") + std::string(100, '\0')), 0));
  EXPECT_FALSE(sfnt::FindDirectory(Bytes(std::string()), 0));
  EXPECT_FALSE(sfnt::FindDirectory(Bytes(file), -1));
}

raster::FaceFacts Facts(bool writesChinese, std::initializer_list<char32_t> mapped) {
  auto coverage = std::make_shared<raster::Coverage>();
  for (const char32_t c : mapped) (*coverage)[c >> 6] |= uint64_t{1} << (c & 63);
  return {.opened = true, .scalable = true, .writesChinese = writesChinese, .coverage = coverage};
}

// Facts saved by one program are read by the next under the same stamp only; a cache file that does not
// add up is no cache file, and the faces of changed files are not saved.
TEST(FaceFactsStore, FactsOutliveTheProgramUnderTheirStampOnly) {
  TempDir dir;
  const std::string cache = dir.file("cache/velmora-fonttool/face-facts");
  const raster::FaceStamp stamp{100, 5, 7, 9}, other{100, 5, 7, 10};
  const auto always = [](const std::string&, const raster::FaceStamp&) { return true; };
  {
    raster::FaceFactsStore store(cache);
    store.Add("/fonts/a.ttf", 0, stamp, Facts(true, {U'永', U'A'}));
    store.Add("/fonts/b.ttc", 2, stamp, raster::FaceFacts{});  // a face that does not open
    store.Add("/fonts/gone.ttf", 0, stamp, Facts(false, {U'A'}));
    ASSERT_TRUE(store.Save([](const std::string& file, const raster::FaceStamp&) { return file != "/fonts/gone.ttf"; }));
  }
  {
    raster::FaceFactsStore store(cache);
    const std::optional<raster::FaceFacts> a = store.Find("/fonts/a.ttf", 0, stamp);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->opened && a->scalable && a->writesChinese);
    EXPECT_TRUE(a->Maps(U'永') && a->Maps(U'A'));
    EXPECT_FALSE(a->Maps(U'水'));
    const std::optional<raster::FaceFacts> b = store.Find("/fonts/b.ttc", 2, stamp);
    ASSERT_TRUE(b.has_value());
    EXPECT_FALSE(b->opened || b->Maps(U'A'));
    EXPECT_FALSE(store.Find("/fonts/a.ttf", 0, other));  // the file changed
    EXPECT_FALSE(store.Find("/fonts/a.ttf", 1, stamp));
    EXPECT_FALSE(store.Find("/fonts/gone.ttf", 0, stamp));
    EXPECT_TRUE(store.Save(always));  // nothing new: the file stays as it is
  }
  const std::string saved = ReadWholeFile(cache);
  for (const size_t at : {size_t{3}, size_t{30}, saved.size() - 5}) {
    SCOPED_TRACE(at);
    std::string broken = saved;
    broken[at] = static_cast<char>(broken[at] ^ 0x20);
    WriteWholeFile(cache, broken);
    raster::FaceFactsStore store(cache);
    EXPECT_FALSE(store.Find("/fonts/a.ttf", 0, stamp));
  }
  WriteWholeFile(cache, saved.substr(0, saved.size() / 2));
  EXPECT_FALSE(raster::FaceFactsStore(cache).Find("/fonts/a.ttf", 0, stamp));
  WriteWholeFile(cache, saved);
  EXPECT_TRUE(raster::FaceFactsStore(cache).Find("/fonts/a.ttf", 0, stamp));

  // A FIFO at that name is no cache file, and does not hold the program up.
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(raster::FaceFactsStore(fifo).Find("/fonts/a.ttf", 0, stamp));

  // A place that cannot hold the file: saving says so, and the facts still serve this program.
  WriteWholeFile(dir.file("file"), "x");
  raster::FaceFactsStore nowhere(dir.file("file/face-facts"));
  nowhere.Add("/fonts/a.ttf", 0, stamp, Facts(true, {U'永'}));
  EXPECT_FALSE(nowhere.Save(always));
  EXPECT_TRUE(nowhere.Find("/fonts/a.ttf", 0, stamp));
}

raster::KeptFace Kept(const std::string& file, raster::FaceFacts facts) {
  return {.file = file, .index = 0, .stamp = {1, 2, 3, 4}, .facts = std::move(facts)};
}

// A face with a character map of its own among the first 64 characters, and U+4E00 when `chinese`.
raster::FaceFacts DistinctFacts(uint32_t number, bool chinese = false) {
  raster::FaceFacts facts = Facts(chinese, {});
  auto coverage = std::make_shared<raster::Coverage>();
  (*coverage)[0] = number + 1;
  if (chinese) (*coverage)[0x4E00 >> 6] = 1;
  facts.coverage = coverage;
  return facts;
}

std::string Numbered(uint32_t number) {
  return "/f/" + std::to_string(100000 + number) + ".ttf";  // 15 bytes: 16 with padding
}

// Identical character maps are kept once: the faces of one family or collection mostly share one.
TEST(FaceFactsFile, FacesComeBackAsTheyWereSavedAndIdenticalMapsAreKeptOnce) {
  const std::vector<raster::KeptFace> faces = {
      Kept("/fonts/a.ttc", Facts(true, {U'永', U'A'})), Kept("/fonts/b.ttf", Facts(false, {U'A'})),
      Kept("/fonts/c.ttf", raster::FaceFacts{}), Kept("/fonts/d.ttc", Facts(true, {U'永', U'A'}))};
  const std::string bytes = raster::FormatFaceFactsFile(faces);
  EXPECT_EQ(bytes.size(), 32 + 2 * sizeof(raster::Coverage) + 4 * (48 + 16));
  const auto parsed = raster::ParseFaceFactsFile(raster::FaceFactsFileBytes::Copy(bytes));
  ASSERT_TRUE(parsed.has_value());
  ASSERT_EQ(parsed->size(), faces.size());
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_EQ((*parsed)[i].file, faces[i].file);
    EXPECT_EQ((*parsed)[i].stamp, faces[i].stamp);
    EXPECT_TRUE((*parsed)[i].facts.SameAnswers(faces[i].facts)) << i;
    EXPECT_TRUE((*parsed)[i].facts.kept);
  }
}

// A cache file past its bounds (32 MiB, 20,000 faces) is no cache, however well it adds up: reading it would
// cost more than reading the faces. A save writes one within them, the faces that write Chinese first.
TEST(FaceFactsStore, ACacheFilePastItsBoundsIsNoCacheAndASaveStaysWithinThem) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("velmora-fonttool"));
  const std::string cache = dir.file("velmora-fonttool/face-facts");
  // Faces of 48 + 16 bytes each, and with a map of their own 8 KiB more: 4,064 fit in 32 MiB.
  const struct {
    uint32_t faces;
    bool withMaps;
    bool read;
  } files[] = {{4064, true, true}, {4065, true, false}, {20000, false, true}, {20001, false, false}};
  for (const auto& [count, withMaps, read] : files) {
    SCOPED_TRACE(std::to_string(count) + (withMaps ? " with maps" : ""));
    std::vector<raster::KeptFace> faces;
    for (uint32_t i = 0; i < count; ++i)
      faces.push_back(Kept(Numbered(i), withMaps ? DistinctFacts(i) : raster::FaceFacts{}));
    WriteWholeFile(cache, raster::FormatFaceFactsFile(faces));
    raster::FaceFactsStore store(cache);
    EXPECT_EQ(store.Find(Numbered(0), 0, faces[0].stamp).has_value(), read);
    if (read) continue;
    // Taken as no file, it is written anew holding what this run added.
    store.Add("/fonts/new.ttf", 0, faces[0].stamp, Facts(true, {U'永'}));
    ASSERT_TRUE(store.Save([](const std::string&, const raster::FaceStamp&) { return true; }));
    EXPECT_EQ(std::filesystem::file_size(cache), 32 + sizeof(raster::Coverage) + 48 + 16);
  }

  // More than fits: the faces that write Chinese are kept, whatever their place.
  raster::FaceFactsStore store(dir.file("velmora-fonttool/saved"));
  for (uint32_t i = 0; i < 4100; ++i)
    store.Add(Numbered(i), 0, {1, 2, 3, 4}, DistinctFacts(i, i % 1000 == 999));
  ASSERT_TRUE(store.Save([](const std::string&, const raster::FaceStamp&) { return true; }));
  EXPECT_LE(std::filesystem::file_size(dir.file("velmora-fonttool/saved")), raster::kLargestFaceFactsFile);
  raster::FaceFactsStore again(dir.file("velmora-fonttool/saved"));
  for (const uint32_t chinese : {999u, 1999u, 2999u, 3999u})
    EXPECT_TRUE(again.Find(Numbered(chinese), 0, {1, 2, 3, 4}));
  EXPECT_TRUE(again.Find(Numbered(0), 0, {1, 2, 3, 4}));
  EXPECT_FALSE(again.Find(Numbered(4099), 0, {1, 2, 3, 4}));
}

void AgeBy(const std::string& path, int seconds) {
  struct stat status {};
  ASSERT_EQ(lstat(path.c_str(), &status), 0);
  const timespec times[2] = {{status.st_atime - seconds, 0}, {status.st_mtime - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A save removes the temporary files that saves killed before their rename left: only files of that exact
// name, regular, a minute old and held by no live save.
TEST(FaceFactsStore, ASaveRemovesWhatKilledSavesLeftAndNothingElse) {
  TempDir dir;
  const std::string folder = dir.file("velmora-fonttool");
  std::filesystem::create_directories(folder);
  WriteWholeFile(dir.file("elsewhere"), "not ours");
  AgeBy(dir.file("elsewhere"), 600);
  enum Kind { kFile, kLink, kFolder };
  const struct {
    const char* name;
    Kind kind;
    int age;
    bool locked;
    bool removed;
  } entries[] = {
      {"face-facts.Ab12Cd", kFile, 120, false, true},    {"face-facts.zzzzzz", kFile, 86400, false, true},
      {"face-facts.Ab12Ce", kFile, 10, false, false},  // a save may be writing it
      {"face-facts.Ab12Cf", kFile, 120, true, false},  // a live save holds it
      {"face-facts.Ab12C", kFile, 120, false, false},  // other names
      {"face-facts.Ab12Cde", kFile, 120, false, false},  {"face-facts.Ab-2Cd", kFile, 120, false, false},
      {"face-facts-Ab12Cd", kFile, 120, false, false},   {"settings.Ab12Cd", kFile, 120, false, false},
      {"face-facts.Ab12Cg", kLink, 120, false, false},  // no file of a save
      {"face-facts.Ab12Ch", kFolder, 120, false, false},
  };
  std::vector<int> locks;
  for (const auto& entry : entries) {
    const std::string path = folder + "/" + entry.name;
    if (entry.kind == kFile) WriteWholeFile(path, "cut short");
    if (entry.kind == kLink) std::filesystem::create_symlink(dir.file("elsewhere"), path);
    if (entry.kind == kFolder) std::filesystem::create_directory(path);
    AgeBy(path, entry.age);
    if (entry.locked) {
      locks.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
    }
  }
  raster::FaceFactsStore store(folder + "/face-facts");
  store.Add("/fonts/a.ttf", 0, {1, 2, 3, 4}, Facts(true, {U'永'}));
  ASSERT_TRUE(store.Save([](const std::string&, const raster::FaceStamp&) { return true; }));
  for (const auto& entry : entries) {
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(folder + "/" + entry.name)),
              !entry.removed)
        << entry.name;
  }
  EXPECT_EQ(ReadWholeFile(dir.file("elsewhere")), "not ours");
  for (const int lock : locks) close(lock);
  // The save left nothing of its own beside the cache file.
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  EXPECT_EQ(count, 1 + std::count_if(std::begin(entries), std::end(entries),
                                     [](const auto& e) { return !e.removed; }));

  // The next run removes them too when it has nothing to write, once.
  const std::string left = folder + "/face-facts.Left00";
  WriteWholeFile(left, "cut short");
  AgeBy(left, 120);
  raster::FaceFactsStore next(folder + "/face-facts");
  EXPECT_TRUE(next.Find("/fonts/a.ttf", 0, {1, 2, 3, 4}));
  EXPECT_TRUE(next.Save([](const std::string&, const raster::FaceStamp&) { return true; }));
  EXPECT_FALSE(FileExists(left));
}

// A cache folder or file that is a link is neither read nor written through: what it leads to stays as it
// was, and so does the link.
TEST(FaceFactsStore, ACacheReachedThroughALinkIsNoCache) {
  const raster::FaceStamp stamp{1, 2, 3, 4};
  const auto always = [](const std::string&, const raster::FaceStamp&) { return true; };
  const struct {
    const char* what;
    const char* link;    // made in the cache's place
    const char* target;  // a valid cache folder or file elsewhere
  } links[] = {{"folder", "cache/velmora-fonttool", "elsewhere"},
               {"file", "cache/velmora-fonttool/face-facts", "elsewhere/face-facts"}};
  for (const auto& [what, link, target] : links) {
    SCOPED_TRACE(what);
    TempDir dir;
    std::filesystem::create_directories(dir.file("cache/velmora-fonttool"));
    std::filesystem::create_directories(dir.file("elsewhere"));
    const std::string valid = raster::FormatFaceFactsFile({Kept("/fonts/a.ttf", Facts(true, {U'永'}))});
    WriteWholeFile(dir.file("elsewhere/face-facts"), valid);
    ASSERT_TRUE(raster::FaceFactsStore(dir.file("elsewhere/face-facts")).Find("/fonts/a.ttf", 0, stamp));
    std::filesystem::remove_all(dir.file(link));
    std::filesystem::create_symlink(dir.file(target), dir.file(link));

    raster::FaceFactsStore store(dir.file("cache/velmora-fonttool/face-facts"));
    EXPECT_FALSE(store.Find("/fonts/a.ttf", 0, stamp));
    store.Add("/fonts/b.ttf", 0, stamp, Facts(false, {U'A'}));
    EXPECT_FALSE(store.Save(always));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link)));
    EXPECT_EQ(ReadWholeFile(dir.file("elsewhere/face-facts")), valid);
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file("elsewhere")))
      ++count;
    EXPECT_EQ(count, 1u);
  }
}

// The facts answer for a face as its own opened character map does, and a face met through them draws and
// reads its tables as one opened at once.
TEST(FaceFacts, AFaceNotYetOpenedAnswersAsAnOpenedOne) {
  const struct {
    const char* family;
  } requests[] = {{"AR PL UMing CN"}, {"Noto Sans CJK SC"}, {"WenQuanYi Micro Hei"}, {"DejaVu Sans"}};
  for (const auto& [family] : requests) {
    SCOPED_TRACE(family);
    fontmatch::FaceRequest request;
    request.family = family;
    std::optional<raster::MatchedFace> lazy = raster::OpenMatchedFace(request, 24);
    ASSERT_TRUE(lazy.has_value());
    std::optional<raster::MatchedFace> probe = raster::OpenMatchedFace(request, 24);  // the facts are known now
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(probe->face, nullptr);
    std::unique_ptr<raster::SizedFace> opened = raster::SizedFace::Open(probe->file, probe->index, 24);
    ASSERT_NE(opened, nullptr);
    for (char32_t c = 0; c < 0x10000; ++c) {
      if (probe->HasGlyph(c) != opened->HasGlyph(c)) {
        ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c);
        break;
      }
    }
    EXPECT_EQ(probe->face, nullptr);  // answered without opening
    for (const uint32_t tag : {Tag("name"), Tag("OS/2"), Tag("head"), Tag("none")}) {
      std::vector<uint8_t> fromFile, fromFace;
      EXPECT_EQ(probe->LoadTable(tag, &fromFile), opened->LoadTable(tag, &fromFace));
      EXPECT_EQ(fromFile, fromFace);
    }
    EXPECT_EQ(probe->face, nullptr);
    ASSERT_NE(probe->Sized(), nullptr);
    EXPECT_EQ(probe->Sized()->metrics().size, opened->metrics().size);
    raster::RasterGlyph a, b;
    ASSERT_TRUE(probe->Sized()->Render(U'A', &a) && opened->Render(U'A', &b));
    EXPECT_EQ(a.bits, b.bits);
  }
}

// A font file put in place of another under the same name is read anew, whatever the clock says.
TEST(FaceFacts, AReplacedFontFileIsReadAnew) {
  TempDir dir;
  const std::string file = dir.file("face.ttf");
  WriteWholeFile(file, ReadWholeFile(kKai));
  EXPECT_TRUE(raster::FaceWritesChinese(file, 0));
  const char32_t yong[] = {U'永'};
  EXPECT_TRUE(raster::FaceMapsAnyOf(file, 0, yong));
  WriteWholeFile(file, ReadWholeFile(kDejaVu));
  EXPECT_FALSE(raster::FaceWritesChinese(file, 0));
  EXPECT_FALSE(raster::FaceMapsAnyOf(file, 0, yong));
  WriteWholeFile(file, "no font at all");
  EXPECT_FALSE(raster::FaceWritesChinese(file, 0));
  const char32_t a[] = {U'A'};
  EXPECT_FALSE(raster::FaceMapsAnyOf(file, 0, a));
}

}  // namespace
