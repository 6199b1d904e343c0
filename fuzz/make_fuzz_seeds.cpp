// Writes the seed corpora of the font fuzz targets, made from the test faces at build time:
//   make_fuzz_seeds SEED_DIR
// SEED_DIR/font_file_face_fuzz: small fonts and collections cut from the test faces (the tables the
// reader looks at, the 'cmap' shortened), some renamed with hostile names; each input's first byte is the
// face asked for. SEED_DIR/game_font_inspect_fuzz: samples and patches over the carried font file.
// SEED_DIR/face_facts_file_fuzz: cache files of face facts as the program writes them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FontFileFixtures.h"
#include "TempDir.h"
#include "platform/TextCodes.h"
#include "platform/posix/FaceFacts.h"

namespace {

namespace fs = std::filesystem;
using namespace fontfixture;

constexpr char kSingleFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kCollection[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Face `index` of a font file as a single font of only 'cmap' (its first 64 bytes), 'head' and 'name'.
std::vector<uint8_t> SmallFont(const std::vector<uint8_t>& font, uint32_t index) {
  const uint32_t face = FaceOffset(font, index);
  const uint32_t tables = uint32_t{font[face + 4]} << 8 | font[face + 5];
  std::vector<uint8_t> out(12 + 16 * 3, 0);
  PutU32(out, 0, U32(font, face));
  PutU16(out, 4, 3);
  size_t record = 12;
  for (const uint32_t tag : {0x636D6170u, 0x68656164u, 0x6E616D65u}) {  // cmap, head, name
    for (uint32_t i = 0; i < tables; ++i) {
      const size_t entry = face + 12 + 16 * size_t{i};
      if (U32(font, entry) != tag) continue;
      const uint32_t length = tag == 0x636D6170u ? std::min<uint32_t>(64, U32(font, entry + 12)) : U32(font, entry + 12);
      while (out.size() % 4 != 0) out.push_back(0);
      PutU32(out, record, tag);
      PutU32(out, record + 8, static_cast<uint32_t>(out.size()));
      PutU32(out, record + 12, length);
      const uint32_t offset = U32(font, entry + 8);
      out.insert(out.end(), font.begin() + offset, font.begin() + offset + length);
    }
    record += 16;
  }
  return out;
}

// Two single fonts as one collection.
std::vector<uint8_t> CollectionOf(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
  std::vector<uint8_t> out(20, 0);
  PutU32(out, 0, 0x74746366);
  PutU32(out, 4, 0x00010000);
  PutU32(out, 8, 2);
  for (const auto* font : {&first, &second}) {
    const auto base = static_cast<uint32_t>(out.size());
    PutU32(out, font == &first ? 12 : 16, base);
    const uint32_t tables = uint32_t{(*font)[4]} << 8 | (*font)[5];
    std::vector<uint8_t> moved = *font;
    for (uint32_t i = 0; i < tables; ++i) PutU32(moved, 12 + 16 * i + 8, U32(moved, 12 + 16 * i + 8) + base);
    out.insert(out.end(), moved.begin(), moved.end());
  }
  return out;
}

void Write(const fs::path& path, uint8_t first, const std::vector<uint8_t>& bytes) {
  std::string text(1, static_cast<char>(first));
  text += Text(bytes);
  WriteWholeFile(path.string(), text);
}

// A patch of the inspect target's input: offset (little-endian), length, bytes.
std::string InspectPatch(uint32_t offset, const std::string& bytes) {
  std::string patch{static_cast<char>(offset), static_cast<char>(offset >> 8), static_cast<char>(offset >> 16),
                    static_cast<char>(offset >> 24), static_cast<char>(bytes.size())};
  return patch + bytes;
}

std::string InspectInput(const std::string& sampleUtf8, const std::string& patches = {}) {
  const std::string sample = Utf8ToGbk(sampleUtf8);
  return std::string(1, static_cast<char>(sample.size())) + sample + patches;
}

// Facts of a face that opens, mapping the characters given.
raster::FaceFacts OpenFace(bool writesChinese, std::initializer_list<char32_t> mapped) {
  auto coverage = std::make_shared<raster::Coverage>();
  for (const char32_t c : mapped) (*coverage)[c >> 6] |= uint64_t{1} << (c & 63);
  return {.opened = true, .scalable = true, .writesChinese = writesChinese, .coverage = coverage};
}

void WriteFaceFactsSeeds(const fs::path& directory) {
  const raster::FaceStamp stamp{.size = 4096, .modified = 1, .fileNumber = 2, .directoryHash = 3};
  const raster::FaceFacts chinese = OpenFace(true, {U'A', U'永', U'国'});
  const std::vector<raster::KeptFace> faces = {
      {"/usr/share/fonts/a.ttc", 0, stamp, chinese},
      {"/usr/share/fonts/a.ttc", 1 | 2 << 16, stamp, chinese},  // a named instance: the same map
      {"/usr/share/fonts/latin.ttf", 0, stamp, OpenFace(false, {U'A', U'é'})},
      {"/usr/share/fonts/broken.ttf", 0, stamp, raster::FaceFacts{}},
  };
  WriteWholeFile((directory / "four-faces").string(), raster::FormatFaceFactsFile(faces));
  WriteWholeFile((directory / "no-face").string(), raster::FormatFaceFactsFile({}));
  WriteWholeFile((directory / "unopened-face").string(), raster::FormatFaceFactsFile({faces.back()}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds SEED_DIR\n");
    return 2;
  }
  const fs::path faces = fs::path(argv[1]) / "font_file_face_fuzz";
  const fs::path inspect = fs::path(argv[1]) / "game_font_inspect_fuzz";
  fs::create_directories(faces);
  fs::create_directories(inspect);
  const fs::path facts = fs::path(argv[1]) / "face_facts_file_fuzz";
  fs::create_directories(facts);
  WriteFaceFactsSeeds(facts);

  const std::vector<uint8_t> single = SmallFont(Bytes(ReadWholeFile(kSingleFace)), 0);
  const std::vector<uint8_t> collection = Bytes(ReadWholeFile(kCollection));
  const std::vector<uint8_t> first = SmallFont(collection, 0);
  const std::vector<uint8_t> pair = CollectionOf(first, SmallFont(collection, 1));
  Write(faces / "single.ttf", 0, single);
  Write(faces / "pair-face-1.ttc", 1, pair);
  Write(faces / "eight-faces.ttc", 3, HonestCollection(first, 0, 8));
  Write(faces / "newline-name.ttf", 0, WithFamilyName(single, 0, u"Evil\nFace: Injected\x1b[2J"));
  Write(faces / "nul-name.ttf", 0, WithFamilyName(single, 0, std::u16string(u"Cut\0Here", 8)));
  Write(faces / "blank-name.ttf", 0, WithFamilyName(single, 0, u" \u3000 "));
  Write(faces / "chinese-name.ttf", 0, WithFamilyName(single, 0, u"文泉驿微米黑"));

  WriteWholeFile((inspect / "sample").string(), InspectInput("亚亞A 古今 ~"));
  WriteWholeFile((inspect / "code-table").string(), InspectInput("亚", InspectPatch(4 + 2 * 607, "\x40\x81")));
  WriteWholeFile((inspect / "code-count").string(), InspectInput("A", InspectPatch(0, "\xff\xff")));
  WriteWholeFile((inspect / "glyph-cell").string(),
                 InspectInput("亚", InspectPatch(4073532 + 607 * 2048, std::string(200, '\x5a'))));
  return 0;
}
