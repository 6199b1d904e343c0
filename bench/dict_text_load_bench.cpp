// Loading a dictionary text of the variant map's size against a floor that only reads the file
// and counts its numbering markers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"
#include "util/FileAccess.h"

namespace {

// Generates a dictionary text once, in a temporary file, and times the text loader and a plain
// read-and-search over it. Both benchmarks fetch the path before their loops, so writing the file
// isn't measured. Each checks its count against the number of entries generated, so the generator
// and the marker must change together.
constexpr int kEntries = 23940;

std::string MakeText() {
  std::string text = "Hollowmere String Dict Ver.0.15 2008-10-22 10:51:48\r\n\r\n";
  char number[16];
  for (int i = 0; i < kEntries; ++i) {
    // The last entry, 23939, gives lead 0x81 + 125 = 0xFE and trail 0x40 + 189 = 0xFD, so every
    // key is distinct and contains no zero byte.
    const int lead = 0x81 + i / 190;
    const int trail = 0x40 + i % 190;
    const std::string key{static_cast<char>(lead), static_cast<char>(trail)};
    std::snprintf(number, sizeof number, "%08d", i);
    text += "\r\ntovik_res_No.";
    text += number;
    text += "\r\ntovik_res_ENG_Start\r\n" + key + "\r\ntovik_res_ENG_End\r\ntovik_res_CHI_Start\r\n" + key +
            "\r\ntovik_res_CHI_End\r\ntovik_res_Remark00_Start\r\n\r\ntovik_res_Remark00_End\r\n";
  }
  return text + "\r\n\r\n\r\ntovik_res_All_End\r\n";
}

const std::string& TextFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/velmora-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    const std::string text = MakeText();
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
    return std::string(pattern);
  }();
  // Registered after path is constructed, so the handler runs before path is destroyed and can
  // still read the name; being static, it is registered once.
  static const bool removeAtExit = std::atexit([] { unlink(TextFile().c_str()); }) == 0;
  (void)removeAtExit;
  return path;
}

void BM_LoadFromTXTFile(benchmark::State& state) {
  const std::string& path = TextFile();
  for (auto _ : state) {
    HMCStringDict dict;
    const int loaded = dict.LoadFromTXTFileA(path.c_str());
    if (loaded != kEntries) state.SkipWithError("wrong entry count");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFromTXTFile)->Unit(benchmark::kMillisecond);

void BM_ReadAndCountMarkers(benchmark::State& state) {
  const std::string& path = TextFile();
  static const char kMarker[] = "\r\ntovik_res_No.";
  for (auto _ : state) {
    const int32_t size = ReadFileBytes(path.c_str(), nullptr, 0, 0);
    std::vector<char> buffer(static_cast<size_t>(size) + 4);
    ReadFileBytes(path.c_str(), buffer.data(), 0, static_cast<uint64_t>(size));
    int count = 0;
    const char* at = buffer.data();
    const char* end = buffer.data() + size;
    while (const void* hit = memmem(at, static_cast<size_t>(end - at), kMarker, sizeof kMarker - 1)) {
      ++count;
      // Moves past the whole marker, so each one counts once and the loop ends when the rest of
      // the file holds none.
      at = static_cast<const char*>(hit) + sizeof kMarker - 1;
    }
    if (count != kEntries) state.SkipWithError("wrong marker count");
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_ReadAndCountMarkers)->Unit(benchmark::kMillisecond);

}  // namespace
