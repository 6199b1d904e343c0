// The resources the Windows programs carry, read back from the built executable.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

// The tests open the built font tool as plain data, copy resources out by type, id and language,
// and compare their bytes with fixed values or with the generated asset files. A fixture holds the
// module handle that the lookups go through. Dialog bytes go through a reader that keeps its own
// position, so its calls must follow the template's field order; bitmap and icon fields are read
// at fixed offsets instead. The version test needs no module: it asks the Windows version
// functions about both programs by path.
constexpr WORD kChineseSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// googletest builds a new fixture for each test, so the module is loaded and freed around every
// one and no test depends on another.
class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loaded as data, the program runs no code and its imports are not resolved, yet the resource
    // functions accept the handle.
    module_ = LoadLibraryExA(VELMORA_FONTTOOL_EXE, nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << VELMORA_FONTTOOL_EXE;
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when the handle is still null.
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The bytes of one resource in one language; empty when there is none.
  std::vector<uint8_t> Resource(LPCSTR type, int id, WORD language) const {
    HRSRC found = FindResourceExA(module_, type, MAKEINTRESOURCEA(id), language);
    if (found == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module_, found)));
    // The locked pointer lies inside the mapped module and needs no unlocking. The copy stays
    // valid after the module is freed.
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

// Reads a dialog template field by field.
class TemplateReader {
 public:
  explicit TemplateReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  uint16_t Word() {
    EXPECT_LE(at_ + 2, bytes_.size());
    // Low byte first: C8 00 gives 0x00C8.
    const uint16_t value = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return value;
  }
  uint32_t Dword() {
    // The low word is read in a statement of its own because the order of two Word() calls within
    // one expression is not fixed. The words 00C8 and 80CA give 0x80CA00C8.
    const uint32_t low = Word();
    return low | static_cast<uint32_t>(Word()) << 16;
  }
  uint8_t Byte() { return bytes_[at_++]; }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  // A zero-terminated UTF-16 string, as UTF-8.
  std::string Text() {
    std::wstring wide;
    // The closing zero is consumed but not stored, so the position ends on the field after the
    // string.
    for (uint16_t unit = Word(); unit != 0; unit = Word()) wide.push_back(static_cast<wchar_t>(unit));
    const int size = static_cast<int>(wide.size());
    // The first call only measures and the second fills. An empty text gives length 0 and stays
    // empty.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
  }
  // A name or ordinal: "#n" for an ordinal, the text otherwise, "" for none.
  std::string NameOrOrdinal() {
    const uint16_t first = Word();
    if (first == 0) return "";
    if (first == 0xFFFF) {
      std::string ordinal = "#";
      ordinal += std::to_string(Word());
      return ordinal;
    }
    // The word just read was the string's first character, so step back for Text() to read it
    // again. The words FFFF 0080, by contrast, give "#128".
    at_ -= 2;
    return Text();
  }
  // Rounds up to a multiple of four, counted from the start of the template: 5 becomes 8, and 8
  // stays 8.
  void AlignToDword() { at_ = (at_ + 3) & ~size_t{3}; }
  bool AtEnd() const { return at_ >= bytes_.size(); }

 private:
  // A reference, not a copy: the vector must outlive the reader.
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

TEST_F(ProgramResources, MainDialogTemplate) {
  const std::vector<uint8_t> bytes = Resource(RT_DIALOG, 129, kChineseSimplified);
  ASSERT_FALSE(bytes.empty()) << "dialog 129 in Chinese (PRC)";
  TemplateReader dialog(bytes);
  // From here on each check also moves the reader forward. Dropping or swapping one shifts every
  // later field.
  EXPECT_EQ(dialog.Word(), 1) << "extended template";
  EXPECT_EQ(dialog.Word(), 0xFFFF);
  EXPECT_EQ(dialog.Dword(), 0u) << "help id";
  EXPECT_EQ(dialog.Dword(), 0u) << "extended style";
  EXPECT_EQ(dialog.Dword(), 0x80CA00C8u) << "style";
  ASSERT_EQ(dialog.Word(), 5) << "controls";
  EXPECT_EQ(dialog.Short(), 0);
  EXPECT_EQ(dialog.Short(), 0);
  EXPECT_EQ(dialog.Short(), 682);
  EXPECT_EQ(dialog.Short(), 470);
  EXPECT_EQ(dialog.NameOrOrdinal(), "") << "menu";
  EXPECT_EQ(dialog.NameOrOrdinal(), "") << "window class";
  EXPECT_EQ(dialog.Text(), "Velmora个性化字体工具  Brightmark");
  EXPECT_EQ(dialog.Word(), 8) << "points";
  EXPECT_EQ(dialog.Word(), 0) << "weight";
  EXPECT_EQ(dialog.Byte(), 0) << "italic";
  EXPECT_EQ(dialog.Byte(), 1) << "character set";
  EXPECT_EQ(dialog.Text(), "MS Shell Dlg");

  struct Control {
    uint32_t id;
    std::string windowClass, text;
    int16_t x, y, cx, cy;
    uint32_t style;
  };
  // In the order the template stores them, with 1004 before 1003; sorting this table would break
  // the test.
  const Control expected[] = {
      {1000, "#128", "选择字体", 579, 173, 81, 26, 0x50010000},
      {0xFFFFFFFF, "#130", "Static", 185, 356, 413, 16, 0x50020020},
      {1002, "#128", "保存字体", 579, 215, 81, 26, 0x50010000},
      {1004, "#130", "Static2", 185, 396, 413, 16, 0x50020000},
      {1003, "#130", "Static1", 185, 376, 413, 16, 0x50020000},
  };
  for (const Control& control : expected) {
    SCOPED_TRACE(control.text);
    // Each control starts on a four-byte boundary, while the strings before it may end between
    // two.
    dialog.AlignToDword();
    EXPECT_EQ(dialog.Dword(), 0u) << "help id";
    EXPECT_EQ(dialog.Dword(), 0u) << "extended style";
    EXPECT_EQ(dialog.Dword(), control.style);
    EXPECT_EQ(dialog.Short(), control.x);
    EXPECT_EQ(dialog.Short(), control.y);
    EXPECT_EQ(dialog.Short(), control.cx);
    EXPECT_EQ(dialog.Short(), control.cy);
    EXPECT_EQ(dialog.Dword(), control.id);
    EXPECT_EQ(dialog.NameOrOrdinal(), control.windowClass)
        << "the predefined button (128) or static (130) class";
    EXPECT_EQ(dialog.NameOrOrdinal(), control.text);
    EXPECT_EQ(dialog.Word(), 0) << "no creation data";
  }
  // Skips padding after the last control. If the resource ends without padding, the position may
  // pass the end, which AtEnd() accepts.
  dialog.AlignToDword();
  EXPECT_TRUE(dialog.AtEnd());
}

TEST_F(ProgramResources, ManifestAsksForNoElevationAndCommonControlsSix) {
  const std::vector<uint8_t> bytes = Resource(RT_MANIFEST, 1, kEnglishUs);
  ASSERT_FALSE(bytes.empty()) << "manifest 1 in English (US)";
  // The searches below are exact, so attribute order, spacing and quotes in the manifest count
  // too.
  const std::string manifest(bytes.begin(), bytes.end());
  EXPECT_NE(manifest.find(R"(level="asInvoker" uiAccess="false")"), std::string::npos);
  EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"),
            std::string::npos);
  EXPECT_NE(manifest.find(R"(publicKeyToken="6595b64144ccf1df")"), std::string::npos);
}

// Low byte first, with no bounds check: the caller makes sure that at + 3 is inside. The top byte
// is cast before the shift, since 0x80 or more would not fit a signed int.
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TEST_F(ProgramResources, BackgroundPictureIsA24BitBitmap) {
  const std::vector<uint8_t> bytes = Resource(RT_BITMAP, 104, kChineseSimplified);
  // The 40-byte header and 1024 × 768 × 3 = 2359296 bytes of pixels make 2359336; the resource is
  // two bytes longer. This assertion also covers the fixed offsets read below.
  ASSERT_EQ(bytes.size(), 2359338u);
  EXPECT_EQ(Read32(bytes, 0), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(Read32(bytes, 4), 1024u);
  // A top-down picture would have a negative height, read here as 0xFFFFFD00.
  EXPECT_EQ(Read32(bytes, 8), 768u) << "bottom-up";
  EXPECT_EQ(Read16(bytes, 12), 1);
  EXPECT_EQ(Read16(bytes, 14), 24);
  EXPECT_EQ(Read32(bytes, 16), 0u) << "BI_RGB";
  EXPECT_EQ(Read32(bytes, 24), 11813u);
  EXPECT_EQ(Read32(bytes, 28), 11813u);
  EXPECT_EQ(Read32(bytes, 32), 0u) << "no colour table";

  // Beyond the raw fields, Windows itself must be able to make a bitmap from the resource. The
  // caller owns that bitmap, hence DeleteObject.
  HBITMAP picture = LoadBitmapA(module_, MAKEINTRESOURCEA(104));
  ASSERT_NE(picture, nullptr);
  BITMAP size{};
  EXPECT_EQ(GetObjectA(picture, sizeof size, &size), static_cast<int>(sizeof size));
  EXPECT_EQ(size.bmWidth, 1024);
  EXPECT_EQ(size.bmHeight, 768);
  DeleteObject(picture);
}

TEST_F(ProgramResources, IconGroups) {
  struct Image {
    int size, bits;
  };
  // Icon ids run on from group to group: 107 uses icon 1 and 108 uses icons 2 to 9, in the order
  // listed.
  const struct {
    int group;
    std::vector<Image> images;
    int firstIcon;
  } groups[] = {
      {107, {{48, 8}}, 1},
      {108, {{32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {48, 32}, {32, 32}, {16, 32}}, 2},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(group.group);
    const std::vector<uint8_t> directory = Resource(RT_GROUP_ICON, group.group, kChineseSimplified);
    ASSERT_GE(directory.size(), 6u);
    EXPECT_EQ(Read16(directory, 2), 1) << "icons";
    ASSERT_EQ(Read16(directory, 4), group.images.size());
    // A 6-byte header, then 14 bytes per image: group 108 with eight images takes 118 bytes. The
    // entry reads in the loop rely on this size.
    ASSERT_EQ(directory.size(), 6 + 14 * group.images.size());
    for (size_t i = 0; i < group.images.size(); ++i) {
      const size_t entry = 6 + 14 * i;
      EXPECT_EQ(directory[entry], group.images[i].size);
      EXPECT_EQ(directory[entry + 1], group.images[i].size);
      EXPECT_EQ(Read16(directory, entry + 6), group.images[i].bits);
      const int icon = Read16(directory, entry + 12);
      EXPECT_EQ(icon, group.firstIcon + static_cast<int>(i));
      const std::vector<uint8_t> image = Resource(RT_ICON, icon, kChineseSimplified);
      EXPECT_EQ(image.size(), Read32(directory, entry + 8));
      // The image starts with its own bitmap header, whose bit count is at offset 14. A missing
      // icon comes back empty and must not be read.
      if (!image.empty()) EXPECT_EQ(Read16(image, 14), group.images[i].bits);
    }
  }
  // LoadIcon returns a shared icon, so unlike the bitmap it is not destroyed.
  HICON shown = LoadIconA(module_, MAKEINTRESOURCEA(107));
  EXPECT_NE(shown, nullptr);
}

TEST_F(ProgramResources, DataAssetsAreTheGeneratedFiles) {
  const struct {
    int id;
    const char* file;
  } assets[] = {{130, "130-F_FONTJ.vlm"}, {131, "131-codemap.txt"}, {133, "133-variantmap.txt"}};
  for (const auto& asset : assets) {
    SCOPED_TRACE(asset.id);
    // The name comes before the type here, the reverse of FindResourceExA, and no language is
    // asked for.
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(asset.id), "DATA");
    ASSERT_NE(found, nullptr);
    const std::string generated = ReadWholeFile(std::string(VELMORA_ASSET_DIR) + "/" + asset.file);
    ASSERT_FALSE(generated.empty());
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    // EXPECT_EQ would print both contents on a mismatch, about 20 MB each for asset 130.
    EXPECT_TRUE(std::string(bytes, SizeofResource(module_, found)) == generated);
  }
  // The comparison above would still pass if resource and generated file changed together; this
  // fixes the size itself.
  EXPECT_EQ(SizeofResource(module_, FindResourceA(module_, MAKEINTRESOURCEA(130), "DATA")), 20113468u);
}

// Both programs show the project's version in their file properties, the one `--version` prints.
TEST(ProgramVersion, FilePropertiesCarryTheProjectsVersion) {
  std::vector<int> parts;
  // Cuts off one number per round: "1.2.3" gives 1, 2 and 3. Without a further dot the rest
  // becomes empty and the loop ends.
  for (std::string rest = VELMORA_VERSION; !rest.empty();) {
    const size_t dot = rest.find('.');
    parts.push_back(std::stoi(rest.substr(0, dot)));
    rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
  }
  ASSERT_EQ(parts.size(), 3u) << VELMORA_VERSION;
  for (const char* program : {VELMORA_FONTTOOL_EXE, VELMORA_FONTBUILD_EXE}) {
    SCOPED_TRACE(program);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(program, &ignored);
    ASSERT_GT(size, 0u) << "no VERSIONINFO resource";
    std::vector<uint8_t> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(program, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer returned points into info, which must stay alive while it is used.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // Two 16-bit numbers share each field: 1.2.3 gives 0x00010002 here and 0x00030000 below, so
    // the fourth number must be 0.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(parts[0] << 16 | parts[1]));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(parts[2] << 16));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);

    for (const char* field : {"FileVersion", "ProductVersion"}) {
      char* text = nullptr;
      // The key joins language 0804, the value of kChineseSimplified, and code page 04B0, which is
      // 1200 for Unicode.
      const std::string path = std::string("\\StringFileInfo\\080404B0\\") + field;
      ASSERT_TRUE(VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) << field;
      EXPECT_STREQ(text, VELMORA_VERSION) << field;
    }
  }
}

}  // namespace
