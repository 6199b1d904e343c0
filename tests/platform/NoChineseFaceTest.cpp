// With a font configuration that holds no Chinese face at all. Its own test program: fontconfig reads
// FONTCONFIG_FILE once, when the process first asks it anything.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "TempDir.h"
#include "fontbuild/FaceCheck.h"
#include "platform/GdiFixtures.h"

namespace {

constexpr const char* kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LatinOnlyFonts : public ::testing::Environment {
 public:
  void SetUp() override {
    directory_ = std::make_unique<TempDir>();
    std::filesystem::create_directory(directory_->file("fonts"));
    std::filesystem::create_symlink(kLatinFace, directory_->file("fonts/DejaVuSans.ttf"));
    WriteWholeFile(directory_->file("fonts.conf"),
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                   "  <dir>" +
                       directory_->file("fonts") +
                       "</dir>\n"
                       "  <cachedir>" +
                       directory_->file("cache") + "</cachedir>\n</fontconfig>\n");
    setenv("FONTCONFIG_FILE", directory_->file("fonts.conf").c_str(), 1);
  }
  void TearDown() override { directory_.reset(); }

 private:
  std::unique_ptr<TempDir> directory_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LatinOnlyFonts);

TEST(NoChineseFace, ChineseCharactersAreTheMissingGlyphAndNoFallbackHasThem) {
  EXPECT_TRUE(ListFacesHolding({GbkCode("中")}).empty());
  EXPECT_TRUE(ChineseFaces().empty());
  EXPECT_EQ(FallbackOrder("WenQuanYi Micro Hei", ""), std::vector<std::string>{});
  // The Latin face is the best there is: the font is made, Latin draws, Chinese is its missing glyph.
  SelectedFont font("WenQuanYi Micro Hei", 24);
  ASSERT_NE(font.font(), nullptr);
  EXPECT_EQ(font.Family(), "DejaVu Sans");
  const SelectedFont::Glyph letter = font.Fetch('A');
  EXPECT_GT(letter.size, 0u);

  const UINT zhong = GbkCode("中");
  EXPECT_FALSE(FaceHasCharacter(font.dc(), zhong));
  const SelectedFont::Glyph missing = font.Fetch(zhong);
  ASSERT_NE(missing.size, GDI_ERROR);
  EXPECT_EQ(missing.bits, font.Fetch(GbkCode("国")).bits);
  EXPECT_NE(missing.bits, letter.bits);
}

}  // namespace
