/*
 * Hashes a memory block in one call, or a file in pieces of at most 1 MiB so that a large one is
 * not held in memory whole. Both ways end in Hex, and the same bytes give the same text whichever
 * way they came.
 */
#include "util/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "util/FileAccess.h"

// Header-only: the same code on every platform, with nothing to link.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// Room for 32 digits and the terminator; each half is padded to sixteen digits, so leading zeros
// are kept.
std::string Hex(const XXH128_hash_t& hash) {
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return text;
}

struct StateDeleter {
  void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

std::string ContentHash(const void* data, size_t size) {
  return Hex(XXH3_128bits(data, size));
}

std::optional<std::string> FileContentHash(const std::string& path) {
  const int32_t total = ReadFileBytes(path.c_str(), nullptr, 0, 0);
  if (total < 0) return std::nullopt;
  const std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
  if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) return std::nullopt;
  constexpr uint64_t kPiece = 1 << 20;
  std::vector<uint8_t> piece(kPiece);
  for (uint64_t at = 0; at < static_cast<uint64_t>(total);) {
    const uint64_t want = std::min<uint64_t>(kPiece, static_cast<uint64_t>(total) - at);
    // A short read, as when the file shrinks meanwhile, gives no fingerprint rather than one of a
    // part.
    if (ReadFileBytes(path.c_str(), piece.data(), static_cast<int64_t>(at), want) !=
        static_cast<int32_t>(want))
      return std::nullopt;
    XXH3_128bits_update(state.get(), piece.data(), want);
    at += want;
  }
  return Hex(XXH3_128bits_digest(state.get()));
}
