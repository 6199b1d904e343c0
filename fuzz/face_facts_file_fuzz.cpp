// Reads arbitrary bytes as the cache file of face facts, with its checksum made right (else hardly an input
// would get past it). What is accepted stays within the file's bounds, its character maps lie inside the
// bytes read, and it comes back through the writer: written again it reads as the same faces, and
// writing those gives the same bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "FuzzChecks.h"
#include "platform/posix/FaceFacts.h"

namespace {

constexpr size_t kHeaderBytes = 32;
constexpr size_t kChecksumAt = 24;

bool SameFaces(const std::vector<raster::KeptFace>& a, const std::vector<raster::KeptFace>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].file != b[i].file || a[i].index != b[i].index || !(a[i].stamp == b[i].stamp) ||
        !a[i].facts.SameAnswers(b[i].facts)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  if (input.size() >= kHeaderBytes) {
    const uint64_t checksum = XXH3_64bits(input.data() + kHeaderBytes, input.size() - kHeaderBytes);
    std::memcpy(input.data() + kChecksumAt, &checksum, sizeof checksum);
  }
  const auto bytes = raster::FaceFactsFileBytes::Copy(input);
  const std::optional<std::vector<raster::KeptFace>> faces = raster::ParseFaceFactsFile(bytes);
  if (!faces) return 0;
  FUZZ_CHECK(size <= raster::kLargestFaceFactsFile);
  FUZZ_CHECK(faces->size() <= raster::kMostKeptFaces);
  const uint8_t* begin = bytes->data();
  const uint8_t* end = begin + bytes->size;
  for (const raster::KeptFace& face : *faces) {
    FUZZ_CHECK(face.facts.kept);
    FUZZ_CHECK(face.file.size() <= raster::kLongestKeptPath);
    if (face.facts.coverage == nullptr) continue;
    const auto* map = reinterpret_cast<const uint8_t*>(face.facts.coverage->data());
    FUZZ_CHECK(map >= begin + kHeaderBytes && map + sizeof(raster::Coverage) <= end);
  }

  const std::string written = raster::FormatFaceFactsFile(*faces);
  FUZZ_CHECK(written.size() <= size);  // each map once, and only those a face names
  const std::optional<std::vector<raster::KeptFace>> again =
      raster::ParseFaceFactsFile(raster::FaceFactsFileBytes::Copy(written));
  FUZZ_CHECK(again.has_value() && SameFaces(*again, *faces));
  FUZZ_CHECK(raster::FormatFaceFactsFile(*again) == written);
  return 0;
}
