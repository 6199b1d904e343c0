// Sorted adds of n keys into a fresh dictionary: one by one in random order (each add moves the tail
// of the entry array, so the time grows with n²), one by one in ascending order (nothing to move), and
// in random order as one batch (one sort, one merge). The argument is n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"

namespace {

constexpr size_t kMostKeys = 1600000;
const char* const kValue = "\xB0\xA1\xB0\xA2";

// Six GBK-range bytes each, in random order; the first n of them are a benchmark's keys.
const std::vector<std::string>& RandomKeys() {
  static const std::vector<std::string> keys = [] {
    std::mt19937 random(2024);
    std::vector<std::string> out;
    out.reserve(kMostKeys);
    for (size_t i = 0; i < kMostKeys; ++i) {
      std::string key;
      for (int n = 0; n < 6; ++n) key += static_cast<char>(0x81 + random() % 0x7E);
      out.push_back(key);
    }
    return out;
  }();
  return keys;
}

std::vector<std::string> FirstKeys(size_t count) {
  const std::vector<std::string>& keys = RandomKeys();
  return std::vector<std::string>(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
}

void AddOneByOne(benchmark::State& state, const std::vector<std::string>& keys) {
  for (auto _ : state) {
    HMCStringDict dict;
    for (const std::string& key : keys) {
      if (dict.AddA(key.c_str(), kValue, "") == nullptr) state.SkipWithError("add failed");
    }
    benchmark::DoNotOptimize(dict.Count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void BM_AddRandomKeys(benchmark::State& state) {
  AddOneByOne(state, FirstKeys(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_AddRandomKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddAscendingKeys(benchmark::State& state) {
  std::vector<std::string> keys = FirstKeys(static_cast<size_t>(state.range(0)));
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return HMCStringDict().CompareKey(a.c_str(), b.c_str()) == HMCStringDict::kKeySortsBefore;
  });
  AddOneByOne(state, keys);
}
BENCHMARK(BM_AddAscendingKeys)->Arg(100000)->Arg(400000)->Arg(1600000)->Unit(benchmark::kMillisecond);

void BM_AddManyRandomKeys(benchmark::State& state) {
  const std::vector<std::string> keys = FirstKeys(static_cast<size_t>(state.range(0)));
  std::vector<const char*> keyTexts;
  for (const std::string& key : keys) keyTexts.push_back(key.c_str());
  const std::vector<const char*> values(keys.size(), kValue);
  const std::vector<const char*> remarks(keys.size(), "");
  for (auto _ : state) {
    HMCStringDict dict;
    const int added =
        dict.AddManyA(keyTexts.data(), values.data(), remarks.data(), static_cast<uint32_t>(keys.size()));
    if (added < 0) state.SkipWithError("batch failed");
    benchmark::DoNotOptimize(dict.Count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_AddManyRandomKeys)->Arg(400000)->Arg(1600000)->Unit(benchmark::kMillisecond);

}  // namespace
