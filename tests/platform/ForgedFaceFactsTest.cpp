// With a forged cache file of face facts, one that lies about installed faces, in place before the program
// first asks any face. Its own test program: the cache file is read once, on first need.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "fontbuild/FaceCheck.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/posix/FaceFacts.h"
#include "platform/posix/FontMatch.h"
#include "platform/posix/GlyphRasterizer.h"

namespace {

enum class Lie { kNoChinese, kDoesNotOpen, kHoldsEverything };

raster::FaceFacts Told(Lie lie) {
  if (lie == Lie::kDoesNotOpen) return {};
  auto coverage = std::make_shared<raster::Coverage>();
  if (lie == Lie::kHoldsEverything) coverage->fill(~uint64_t{0});
  for (char32_t c = U'A'; c <= U'Z'; ++c) (*coverage)[c >> 6] |= uint64_t{1} << (c & 63);
  return {
      .opened = true, .scalable = true, .writesChinese = lie == Lie::kHoldsEverything, .coverage = coverage};
}

const struct {
  const char* family;
  Lie lie;
  FaceVerdict verdict;  // the font's own
} kFaces[] = {
    {"AR PL UMing CN", Lie::kNoChinese, FaceVerdict::kUsable},
    {"WenQuanYi Zen Hei", Lie::kDoesNotOpen, FaceVerdict::kUsable},
    {"AR PL KaitiM GB", Lie::kHoldsEverything, FaceVerdict::kUsable},  // it lacks some of what is drawn
    {"DejaVu Sans", Lie::kHoldsEverything, FaceVerdict::kNoChinese},
};

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool Carries(const fontmatch::FaceCandidate& face, const std::string& family) {
  return std::any_of(face.families.begin(), face.families.end(),
                     [&](const std::string& name) { return SameFaceName(name, family); });
}

// Every installed face of the families above is told about as its lie says, under its file's true stamp.
class ForgedCache : public ::testing::Environment {
 public:
  void SetUp() override {
    directory_ = std::make_unique<TempDir>();
    setenv("XDG_CACHE_HOME", directory_->path().c_str(), 1);
    std::vector<raster::KeptFace> lies;
    for (const fontmatch::FaceCandidate& face : fontmatch::InstalledFaces()) {
      for (const auto& told : kFaces) {
        if (!Carries(face, told.family)) continue;
        const std::optional<raster::FaceStamp> stamp = raster::StampOfFace(face.file, face.index);
        ASSERT_TRUE(stamp.has_value()) << face.file;
        lies.push_back({face.file, face.index, *stamp, Told(told.lie)});
      }
    }
    ASSERT_GE(lies.size(), std::size(kFaces));
    const std::string cache = raster::FaceFactsCacheFile();
    std::filesystem::create_directories(std::filesystem::path(cache).parent_path());
    WriteWholeFile(cache, raster::FormatFaceFactsFile(lies));
    // The file is one the program reads.
    const raster::KeptFace& first = lies.front();
    const std::optional<raster::FaceFacts> read =
        raster::FaceFactsStore(cache).Find(first.file, first.index, first.stamp);
    ASSERT_TRUE(read && read->SameAnswers(first.facts));
  }
  void TearDown() override { directory_.reset(); }

 private:
  std::unique_ptr<TempDir> directory_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ForgedCache);

// The characters the build draws that the family's regular face maps not, asked of FreeType itself.
std::vector<uint32_t> TrulyLacking(const std::string& family) {
  fontmatch::FaceRequest request;
  request.family = family;
  const std::vector<fontmatch::FaceCandidate> sorted = fontmatch::SortFaces(request);
  const auto face =
      std::find_if(sorted.begin(), sorted.end(), [&](const auto& f) { return Carries(f, family); });
  EXPECT_NE(face, sorted.end());
  if (face == sorted.end()) return {};
  FT_Library library = nullptr;
  FT_Face ft = nullptr;
  FT_Init_FreeType(&library);
  EXPECT_EQ(FT_New_Face(library, face->file.c_str(), face->index, &ft), 0);
  std::vector<uint32_t> lacking;
  for (const uint32_t code : CharactersTheBuildDraws()) {
    const std::optional<char32_t> c = GbkCodeToUnicode(code);
    if (ft == nullptr || !c || FT_Get_Char_Index(ft, *c) == 0) lacking.push_back(code);
  }
  if (ft != nullptr) FT_Done_Face(ft);
  FT_Done_FreeType(library);
  return lacking;
}

// A cache file is believed where it saves reading a face, never where it would turn a face away or tell
// the player what a face lacks: the list, the chooser and the check say what the fonts say.
TEST(ForgedFaceFacts, FacesAreListedCheckedAndCountedAsTheirFontsSay) {
  const std::vector<std::string> listed = ListFacesHolding(HanziTheBuildDraws());
  const std::vector<std::string> chinese = ChineseFaces();
  for (const auto& [family, lie, verdict] : kFaces) {
    SCOPED_TRACE(family);
    if (verdict == FaceVerdict::kUsable) {
      EXPECT_TRUE(Has(listed, family));
      EXPECT_TRUE(Has(chinese, family));
    }
    const FaceCheck check = CheckFaceWithoutFallbacks(Utf8ToGbk(family));
    EXPECT_EQ(check.verdict, verdict);
    EXPECT_EQ(check.family, family);
    EXPECT_EQ(check.lacking, TrulyLacking(family));
  }
  EXPECT_FALSE(TrulyLacking("AR PL KaitiM GB").empty());  // so its lie would show
}

}  // namespace
