// 24,000 sorted adds with random keys into a fresh dictionary.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"

namespace {

constexpr int kAdds = 24000;

const std::vector<std::string>& RandomKeys() {
  static const std::vector<std::string> keys = [] {
    std::mt19937 random(2024);
    std::vector<std::string> out;
    for (int i = 0; i < kAdds; ++i) {
      std::string key;
      for (int n = 0; n < 6; ++n) key += static_cast<char>(0x81 + random() % 0x7E);
      out.push_back(key);
    }
    return out;
  }();
  return keys;
}

void BM_AddRandomKeys(benchmark::State& state) {
  const std::vector<std::string>& keys = RandomKeys();
  for (auto _ : state) {
    HMCStringDict dict;
    for (const std::string& key : keys) {
      if (dict.AddA(key.c_str(), "\xB0\xA1\xB0\xA2", "") == nullptr) state.SkipWithError("add failed");
    }
    benchmark::DoNotOptimize(dict.Count);
  }
  state.SetItemsProcessed(state.iterations() * kAdds);
}
BENCHMARK(BM_AddRandomKeys)->Unit(benchmark::kMillisecond);

}  // namespace
