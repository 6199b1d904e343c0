// velmora-fontcompare: compares two builds of F_FONTJ.vlm made with the same face on two platforms.
//   velmora-fontcompare FIRST.vlm SECOND.vlm CODE_MAP VARIANT_MAP FIRST_DECODING SECOND_DECODING
// The maps are the ones the builds used; the decodings are each platform's GbkDecodingDump output.
// Prints every cell that differs, by table and code, and exits 0 when every difference is excused.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FontCompare.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontFileLayout.h"

namespace {

bool ReadWhole(const char* path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "velmora-fontcompare: cannot read %s\n", path);
    return false;
  }
  contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: velmora-fontcompare FIRST.vlm SECOND.vlm CODE_MAP VARIANT_MAP FIRST_DECODING "
                 "SECOND_DECODING\n");
    return 2;
  }
  std::string first, second, codeMapText, variantMapText, firstDecodingText, secondDecodingText;
  if (!ReadWhole(argv[1], &first) || !ReadWhole(argv[2], &second) || !ReadWhole(argv[3], &codeMapText) ||
      !ReadWhole(argv[4], &variantMapText) || !ReadWhole(argv[5], &firstDecodingText) ||
      !ReadWhole(argv[6], &secondDecodingText)) {
    return 2;
  }
  const std::vector<uint8_t> firstBytes(first.begin(), first.end());
  const std::vector<uint8_t> secondBytes(second.begin(), second.end());
  const std::unique_ptr<const CodeMaps> maps = CodeMaps::Load(firstBytes, codeMapText, variantMapText);
  // A file too short for its code table is told apart by the comparison itself.
  if (maps == nullptr && firstBytes.size() >= fontfile::kFileSize) {
    std::fprintf(stderr, "velmora-fontcompare: cannot load the maps %s and %s over %s\n", argv[3], argv[4],
                 argv[1]);
    return 2;
  }
  const GbkDecoding firstDecoding = ParseGbkDecoding(firstDecodingText);
  const GbkDecoding secondDecoding = ParseGbkDecoding(secondDecodingText);
  const FontComparison comparison = CompareFontFiles(
      firstBytes, secondBytes,
      maps != nullptr ? DrawnCharacters(*maps) : std::vector<uint32_t>(fontfile::kCodeCount, 0),
      firstDecoding, secondDecoding);
  std::fputs(DescribeComparison(comparison, firstDecoding, secondDecoding).c_str(), stdout);
  if (!comparison.problem.empty()) return 2;
  return comparison.UnexcusedCount() == 0 ? 0 : 1;
}
