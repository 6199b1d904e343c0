// Loading the binary image of a 23,940-entry dictionary (the size of the variant map) against a
// plain read of the same file; the load is meant to stay within 1.5 times the read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dict/HMCStringDict.h"
#include "util/FileAccess.h"

namespace {

constexpr uint32_t kEntries = 23940;

void AppendWord(std::string& out, uint32_t word) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((word >> (8 * b)) & 0xFF);
}

// Every double-byte GBK position as a key, mapped to itself, with an empty remark.
std::string MakeImage() {
  std::string records;
  std::string text;
  AppendWord(records, 1);
  AppendWord(records, kEntries);
  for (uint32_t i = 0; i < kEntries; ++i) {
    const std::string key{static_cast<char>(0x81 + i / 190), static_cast<char>(0x40 + i % 190)};
    const auto at = static_cast<uint32_t>(text.size());
    text += key + '\0' + key + '\0' + '\0';
    for (uint32_t word : {at, at + 3, at + 6, 2u, 2u, 0u}) AppendWord(records, word);
  }
  return records + text;
}

const std::string& ImageFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/velmora-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    const std::string image = MakeImage();
    if (write(fd, image.data(), image.size()) != static_cast<ssize_t>(image.size())) std::abort();
    close(fd);
    return std::string(pattern);
  }();
  static const bool removeAtExit = std::atexit([] { unlink(ImageFile().c_str()); }) == 0;
  (void)removeAtExit;
  return path;
}

void BM_LoadFromBINFile(benchmark::State& state) {
  const std::string& path = ImageFile();
  for (auto _ : state) {
    HMCStringDict dict;
    const int loaded = dict.LoadFromBINFileA(path.c_str());
    if (loaded != static_cast<int>(kEntries)) state.SkipWithError("wrong entry count");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFromBINFile)->Unit(benchmark::kMicrosecond);

// The floor: the size query and one read of the whole file into a fresh block.
void BM_ReadBinaryImageFile(benchmark::State& state) {
  const std::string& path = ImageFile();
  for (auto _ : state) {
    const int32_t size = ReadFileBytes(path.c_str(), nullptr, 0, 0);
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(size) + 4]);
    if (ReadFileBytes(path.c_str(), buffer.get(), 0, static_cast<uint64_t>(size)) != size) {
      state.SkipWithError("short read");
    }
    benchmark::DoNotOptimize(buffer.get());
  }
}
BENCHMARK(BM_ReadBinaryImageFile)->Unit(benchmark::kMicrosecond);

}  // namespace
