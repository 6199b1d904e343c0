/*
 * Exercises the Win32 resource calls against the embedded assets: what they find, what they refuse
 * and which spellings of a name they accept. Found resources are compared with the generated files
 * on disk, both by the size the calls report and by the bytes ResourceBytes returns.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "assets/AssetResources.h"
#include "platform/Win32.h"

namespace {

const std::string kAssetDir = VELMORA_ASSET_DIR;

TEST(Resources, EmbeddedAssetsAreFoundWithTheirBytes) {
  const struct {
    int id;
    const char* file;
  } assets[] = {{130, "/130-F_FONTJ.vlm"}, {131, "/131-codemap.txt"}, {133, "/133-variantmap.txt"}};
  const HMODULE module = GetModuleHandleA(nullptr);
  for (const auto& asset : assets) {
    SCOPED_TRACE(asset.id);
    const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(asset.id), "DATA");
    // Asserted, so that a failed lookup stops here and its null handle is not passed on.
    ASSERT_NE(resource, nullptr);
    const std::string generated = ReadWholeFile(kAssetDir + asset.file);
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(SizeofResource(module, resource), generated.size());
    EXPECT_EQ(ResourceBytes(asset.id), generated);
  }
  // A fixed size, since the comparisons above would still pass if file and resource changed
  // together.
  EXPECT_EQ(SizeofResource(module, FindResourceA(module, MAKEINTRESOURCEA(130), "DATA")), 20113468u);
}

TEST(Resources, LookupsThatFindNothing) {
  const HMODULE module = GetModuleHandleA(nullptr);
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(132), "DATA"), nullptr);
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(130), "BITMAP"), nullptr);
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(130), MAKEINTRESOURCEA(10)), nullptr);
  EXPECT_EQ(FindResourceA(module, "F_FONTJ", "DATA"), nullptr);
  // After "#" the rest must be a decimal number, so 13 followed by a letter names nothing.
  EXPECT_EQ(FindResourceA(module, "#13x", "DATA"), nullptr);
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(130), nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("libother.so"), nullptr);
  // A handle that is not one of ours is refused, not followed.
  int notAResource = 0;
  const HRSRC bogus = reinterpret_cast<HRSRC>(&notAResource);
  EXPECT_EQ(LoadResource(module, bogus), nullptr);
  EXPECT_EQ(SizeofResource(module, bogus), 0u);
  // LockResource takes the handle LoadResource returns, so it has to refuse a foreign pointer by
  // itself.
  EXPECT_EQ(LockResource(&notAResource), nullptr);
}

TEST(Resources, NamesAsThePlatformAcceptsThem) {
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC byNumber = FindResourceA(module, MAKEINTRESOURCEA(131), "DATA");
  EXPECT_EQ(FindResourceA(module, "#131", "DATA"), byNumber);
  // A null module stands for the running program, and the type name matches in either case.
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(131), "data"), byNumber);
  // FreeResource returns zero for success, so false is the good result.
  EXPECT_FALSE(FreeResource(LoadResource(module, byNumber)));
}

}  // namespace
