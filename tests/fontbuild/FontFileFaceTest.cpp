/*
 * Checks how a font file's face is read into its family names, face count and head table, and how
 * unusable input is refused. Some tests go through ReadFontFileFace with a path, which adds
 * failures of the file system such as a missing file or a directory; the others hand bytes to
 * ParseFontFileFace, so that cut or altered fonts need no file. Both return an empty optional on
 * success and fill the face passed in, or return a failure whose kind and wording are compared.
 * The inputs derive from two installed system fonts, a collection and a single font, which must be
 * present.
 */
#include "fontbuild/FontFileFace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FontFileFixtures.h"
#include "TempDir.h"

namespace {

constexpr char kCollection[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr char kSingleFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> Bytes(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(FontFileFace, NamesEachFaceOfACollectionAndASingleFont) {
  struct Case {
    const char* file;
    int index;
    const char* family;
    uint32_t faces;
  };
  const Case cases[] = {
      {kCollection, 0, "WenQuanYi Micro Hei", 2},
      {kCollection, 1, "WenQuanYi Micro Hei Mono", 2},
      {kSingleFont, 0, "DejaVu Sans", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    FontFileFace face;
    const auto failure = ReadFontFileFace(c.file, c.index, &face);
    ASSERT_FALSE(failure.has_value()) << DescribeFailure(*failure);
    EXPECT_EQ(face.familyUtf8, c.family);
    // These names are plain ASCII, whose bytes are the same in UTF-8 and GBK, so one expected
    // string serves both.
    EXPECT_EQ(face.familyGbk, c.family);
    EXPECT_EQ(face.faceCount, c.faces);
    // 54 bytes is the length of an OpenType head table.
    EXPECT_EQ(face.head.size(), 54u);
  }
}

TEST(FontFileFace, FilesThatAreNoUsableFontSayWhy) {
  TempDir dir;
  const std::vector<uint8_t> font = Bytes(kCollection);
  WriteWholeFile(dir.file("text.ttf"), "just some text, long enough to hold a header");
  WriteWholeFile(dir.file("empty.ttf"), "");
  // The first 200 bytes keep a genuine collection header, but the file ends before the font data
  // it points to.
  WriteWholeFile(dir.file("head.ttc"), std::string(font.begin(), font.begin() + 200));
  struct Case {
    std::string path;
    int index;
    FailureKind kind;
    std::string words;
  };
  // Indices count from 0 while the messages count from 1, so index 2 is reported as face 3. The
  // wording also follows the count: "2 faces" but "1 face".
  const std::vector<Case> cases = {
      {dir.file("text.ttf"), 0, FailureKind::kNotAFontFile, "is not a font file"},
      {dir.file("empty.ttf"), 0, FailureKind::kNotAFontFile, "is not a font file"},
      {dir.file("head.ttc"), 0, FailureKind::kNotAFontFile, "is not a font file"},
      {kCollection, 2, FailureKind::kNoSuchFace, "has no face 3 (it holds only 2 faces)"},
      {kSingleFont, 1, FailureKind::kNoSuchFace, "has no face 2 (it holds only 1 face)"},
      {dir.file("missing.ttf"), 0, FailureKind::kReadFailed, "no such file"},
      {dir.path(), 0, FailureKind::kNotRegularFile, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FontFileFace face;
    const auto failure = ReadFontFileFace(c.path, c.index, &face);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, c.kind);
    EXPECT_NE(DescribeFailure(*failure).find(c.words), std::string::npos) << DescribeFailure(*failure);
    EXPECT_FALSE(DescribeFailureGbk(*failure).empty());
  }
}

TEST(FontFileFace, EveryCutOfAFontIsReadSafely) {
  // Cut inside the header, the table directory and the name table: a failure, never a read past the end.
  const std::vector<uint8_t> font = Bytes(kSingleFont);
  FontFileFace whole;
  // The uncut font must parse, or the failures below would say nothing about the cuts.
  ASSERT_FALSE(ParseFontFileFace(font, 0, &whole).has_value());
  for (size_t length = 0; length < 600; ++length) {
    // Each cut is a copy of its own, so a read past its end leaves the buffer instead of landing
    // on the font's remaining bytes.
    const std::vector<uint8_t> cut(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(length));
    FontFileFace face;
    EXPECT_TRUE(ParseFontFileFace(cut, 0, &face).has_value()) << length;
  }
}

// A downloaded font's name is text from outside: a name the platform cannot hold or that shows nothing is
// refused; one with control characters is taken as it is (shown escaped wherever it is shown).
TEST(FontFileFace, FamilyNamesThatNameNothingAreRefused) {
  const std::vector<uint8_t> font = Bytes(kCollection);
  struct Case {
    std::u16string family;
    std::optional<FailureKind> kind;  // none: accepted
    std::string words;
  };
  // The first name gives its length, 4 + 1 + 4 = 9, because a string built from the pointer alone
  // would stop at the NUL. The fourth mixes in an ideographic and a no-break space, so blank means
  // more than ASCII spaces.
  const Case cases[] = {
      {std::u16string(u"Evil\0Face", 9), FailureKind::kFaceNameWithNul, "NUL"},
      {u"", FailureKind::kFaceNameBlank, "empty family name"},
      {u"   ", FailureKind::kFaceNameBlank, "empty family name"},
      {u" \t\u3000\u00a0", FailureKind::kFaceNameBlank, "empty family name"},
      {u"Evil\nFace: Injected Line", std::nullopt, ""},
      {u"\x1b]0;title\x07\x1b[2J", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    FontFileFace face;
    const auto failure = ParseFontFileFace(fontfixture::WithFamilyName(font, 0, c.family), 0, &face);
    // Stops the test on a mismatch, so that c.kind is known to be set wherever a failure is
    // compared with it below.
    ASSERT_EQ(failure.has_value(), c.kind.has_value());
    if (!failure) {
      // The accepted names are ASCII, one UTF-8 byte for each UTF-16 unit, so equal sizes show
      // that no control character was dropped or escaped.
      EXPECT_EQ(face.familyUtf8.size(), c.family.size());
      continue;
    }
    EXPECT_EQ(failure->kind, *c.kind);
    EXPECT_NE(DescribeFailure(*failure).find(c.words), std::string::npos) << DescribeFailure(*failure);
  }
}

// A collection's face count is believed only as far as the file's size holds the offsets.
TEST(FontFileFace, ACollectionCountsOnlyTheFacesItsSizeHolds) {
  const std::vector<uint8_t> font = Bytes(kCollection);
  // A collection header is 12 bytes and then a 4-byte offset for each face, so 65,535 faces take
  // 262,152 bytes, which this buffer really holds.
  std::vector<uint8_t> many = fontfixture::HonestCollection(font, 0, 65535);
  FontFileFace face;
  ASSERT_FALSE(ParseFontFileFace(many, 65534, &face).has_value());
  EXPECT_EQ(face.faceCount, 65535u);
  EXPECT_EQ(face.familyUtf8, "WenQuanYi Micro Hei");
  // The same header claiming four thousand million faces: no usable font, found without reading them.
  fontfixture::PutU32(many, 8, 0xFFFFFFFF);
  // Byte 8 is where the face count stands. 4,294,967,295 offsets would need about 17 GB, so even
  // face 0, whose own offset is still intact, is refused.
  const auto failure = ParseFontFileFace(many, 0, &face);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind, FailureKind::kNotAFontFile);
}

}  // namespace
