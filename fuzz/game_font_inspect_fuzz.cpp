// Reads a game font file as --inspect does: the slots the code map gives characters, the sample's cells,
// and the picture. The reader takes only files of exactly the game's size, so a short input is expanded
// into a full-size image: the carried font file with the input's patches written over it.
//
// Input: a sample length byte and that many sample bytes (GBK), then patches, each an offset (4 bytes,
// little-endian, taken modulo the file size), a length byte and that many bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "cli/PreviewImage.h"
#include "cli/PreviewSheet.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontFileLayout.h"

namespace {

struct Patch {
  uint32_t offset;
  uint32_t length;
};

const std::vector<uint8_t>& Pristine() {
  static const std::vector<uint8_t> image = [] {
    const std::string_view carried = CarriedData(kFontFileResource);
    FUZZ_CHECK(carried.size() == fontfile::kFileSize);
    return std::vector<uint8_t>(carried.begin(), carried.end());
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> image = Pristine();
  static const std::string codeMap(CarriedData(kCodeMapResource));
  static const std::string variantMap(CarriedData(kVariantMapResource));
  if (size == 0) return 0;
  const size_t sampleLength = std::min<size_t>(data[0], size - 1);
  const std::string sample(reinterpret_cast<const char*>(data + 1), sampleLength);
  std::vector<Patch> patches;
  for (size_t at = 1 + sampleLength; at + 5 <= size;) {
    const uint32_t offset = (data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t{data[at + 3]} << 24) %
                            fontfile::kFileSize;
    const uint32_t length = std::min<uint32_t>({data[at + 4], static_cast<uint32_t>(size - at - 5),
                                                fontfile::kFileSize - offset});
    std::memcpy(image.data() + offset, data + at + 5, length);
    patches.push_back({offset, length});
    at += 5 + length;
  }

  // --inspect refuses a file whose code count is not the game's before it reads more.
  if (fontfile::CodeCountOf(image.data()) == fontfile::kCodeCount) {
    const std::unique_ptr<const CodeMaps> maps = CodeMaps::Load(image, codeMap, variantMap);
    const std::vector<uint32_t> mapped = maps != nullptr ? maps->MappedSlots() : std::vector<uint32_t>();
    FUZZ_CHECK(std::is_sorted(mapped.begin(), mapped.end()));
    FUZZ_CHECK(mapped.empty() || mapped.back() < fontfile::kCodeCount);
    PreviewSheet sheet;
    sheet.after = &image;
    sheet.slots = PickPreviewSlots(mapped, 16);
    FUZZ_CHECK(sheet.slots.size() <= 16);
    // As --inspect does, the sample is located only when there is one.
    if (!sample.empty()) sheet.sample = LocateSample(maps.get(), sample);
    for (const SampleCell& cell : sheet.sample) {
      if (cell.kind == SampleCell::Kind::kCodeSlot) FUZZ_CHECK(cell.index < fontfile::kCodeCount);
      if (cell.kind == SampleCell::Kind::kHalfWidth) FUZZ_CHECK(cell.index < 2 * fontfile::kHalfWidthCells);
      FUZZ_CHECK(!cell.character.empty() && cell.character.size() <= 2);
    }
    std::vector<uint8_t> png;
    const std::string error = EncodePreviewSheet(sheet, &png);
    if (!sheet.slots.empty() || !sheet.sample.empty()) {
      FUZZ_CHECK(error.empty());
      FUZZ_CHECK(png.size() > 8 && std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) == 0);
    }
  }

  // The next input starts from the carried file again.
  for (const Patch& patch : patches) {
    std::memcpy(image.data() + patch.offset, Pristine().data() + patch.offset, patch.length);
  }
  return 0;
}
