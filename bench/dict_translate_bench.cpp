// Translating a stream of 10,000 pieces: 2,500 four-character words handed over one double-byte
// character at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"

namespace {

// Builds a dictionary of random words once, then feeds their characters to the translator word by
// word in shuffled order. A call gets a single character, so a word's four pieces have to stay
// adjacent and in order for the word to be recognised.
constexpr int kWords = 2500;
constexpr int kPiecesPerWord = 4;

std::string Character(int index) {
  return {static_cast<char>(0xB0 + index / 94), static_cast<char>(0xA1 + index % 94)};
}

struct TranslationSetup {
  HMCStringDict dict;
  std::vector<std::string> pieces;
  TranslationSetup() {
    std::mt19937 random(11);
    std::vector<int> order;
    for (int w = 0; w < kWords; ++w) {
      // Each word starts with a character of its own, so that its first piece picks it.
      std::string key = Character(w);
      std::string value = Character((w + 7) % kWords);
      for (int c = 1; c < kPiecesPerWord; ++c) {
        key += Character(static_cast<int>(random() % kWords));
        value += Character(static_cast<int>(random() % kWords));
      }
      dict.AddA(key.c_str(), value.c_str(), "");
      order.push_back(w);
    }
    std::shuffle(order.begin(), order.end(), random);
    for (int w : order) {
      // The order is a permutation of 0 to 2499, so each entry is visited once, wherever its key
      // was sorted to.
      const char* key = dict.Entries[w].ENG;
      for (int c = 0; c < kPiecesPerWord; ++c) pieces.emplace_back(key + 2 * c, 2);
    }
  }
};

void BM_TranslatePieces(benchmark::State& state) {
  // Static, because the library may call this function several times to settle the iteration
  // count.
  static TranslationSetup setup;
  char out[64];
  for (auto _ : state) {
    int lastPieces = 0;
    for (const std::string& piece : setup.pieces) {
      // A result of 2 is expected once per word, so the sum must come to 2500 for each pass.
      lastPieces += setup.dict.TranslatePieceA(piece.c_str(), out, sizeof out) == 2;
    }
    if (lastPieces != kWords) state.SkipWithError("a word was not translated");
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.pieces.size()));
}
BENCHMARK(BM_TranslatePieces)->Unit(benchmark::kMicrosecond);

}  // namespace
