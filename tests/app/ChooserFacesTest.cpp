#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ChooserFaces.h"

namespace {

// Faces as a Chinese system lists them: a family by its Chinese name, the English one among its names.
const std::vector<ChooserFace> kFaces = {
    {"AR PL UMing CN", "AR PL UMing CN", {"AR PL UMing CN"}},
    {"文鼎ＰＬ简中楷", "文鼎ＰＬ简中楷", {"文鼎ＰＬ简中楷", "AR PL KaitiM GB"}},
    {"WenQuanYi Micro Hei",
     "文泉驿微米黑（WenQuanYi Micro Hei）",
     {"WenQuanYi Micro Hei", "文泉驛微米黑", "文泉驿微米黑"}},
};

// The chooser opens on the face chosen, whichever of its names the choice holds, so that 确定 without a
// change keeps it; before any choice on the face the preview draws in.
TEST(ChooserFaces, OpensOnTheCurrentFaceByAnyOfItsNames) {
  struct Case {
    const char* current;
    const char* previewFace;
    int row;
  };
  const Case cases[] = {
      {"AR PL KaitiM GB", "", 1},  // the English name of a face listed by its Chinese one
      {"文鼎ＰＬ简中楷", "", 1},
      {"wenquanyi microhei", "", 2},  // case and blanks aside, as the build looks faces up
      {"文泉驛微米黑", "AR PL UMing CN",
       2},  // a traditional name; the preview's face only counts before a choice
      {"", "WenQuanYi Micro Hei", 2},
      {"", "文鼎ＰＬ简中楷", 1},
      {"No Such Face", "WenQuanYi Micro Hei", 0},  // a face no longer installed: the first row
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstChooserRow(kFaces, c.current, c.previewFace), c.row)
        << c.current << " / " << c.previewFace;
  }
  EXPECT_EQ(FirstChooserRow({}, "AR PL UMing CN", ""), -1);
}

// Typing finds a face by any part of any of its names, the English ones of a face shown in Chinese too.
TEST(ChooserFaces, ATypedNameFitsAnyOfAFacesNames) {
  struct Case {
    const char* typed;
    std::vector<bool> fits;  // per face of kFaces
  };
  const Case cases[] = {
      {"Kaiti", {false, true, false}},  {"kaitim gb", {false, true, false}},
      {"简中楷", {false, true, false}}, {"micro HEI", {false, false, true}},
      {"驛", {false, false, true}},  // a name not shown
      {"AR PL", {true, true, false}},   {"Song", {false, false, false}},
      {"  ", {false, false, false}},  // nothing typed moves nothing
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < kFaces.size(); ++i) {
      EXPECT_EQ(ChooserFaceFits(kFaces[i], c.typed), c.fits[i])
          << "'" << c.typed << "' in " << kFaces[i].shown;
    }
  }
}

// The installed faces, whatever language the system lists them in: the Kai face is found by its English
// name and opened on by its Chinese one.
TEST(ChooserFaces, TheInstalledKaiFaceIsFoundByEitherName) {
  const std::vector<ChooserFace> faces = ChooserFaces();
  int kai = -1;
  for (size_t i = 0; i < faces.size(); ++i) {
    if (ChooserFaceFits(faces[i], "KaitiM")) kai = static_cast<int>(i);
  }
  ASSERT_GE(kai, 0) << "AR PL KaitiM GB is installed with the tests";
  EXPECT_EQ(FirstChooserRow(faces, "文鼎ＰＬ简中楷", ""), kai);
  EXPECT_EQ(FirstChooserRow(faces, "AR PL KaitiM GB", ""), kai);
  EXPECT_TRUE(ChooserFaceFits(faces[static_cast<size_t>(kai)], "简中楷"));
}

}  // namespace
