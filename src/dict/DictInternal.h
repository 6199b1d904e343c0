// Helpers shared by the dictionary's source files: block allocation, marker search, the text markers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "dict/HMCStringDict.h"
#include "platform/LargePages.h"

namespace dict_internal {

// A marker and the index of the byte a search scans for: one that is rare in text, so that few
// candidates need a full comparison.
struct Marker {
  std::string_view text;
  size_t anchor;
  constexpr size_t size() const { return text.size(); }
};

inline constexpr Marker kNumberMarker{"\r\ntovik_res_No.", 14};
inline constexpr Marker kEngStart{"tovik_res_ENG_Start\r\n", 10};
inline constexpr Marker kEngEnd{"tovik_res_ENG_End\r\n", 10};
inline constexpr Marker kChiStart{"tovik_res_CHI_Start\r\n", 10};
inline constexpr Marker kChiEnd{"tovik_res_CHI_End\r\n", 10};
inline constexpr Marker kRemarkStart{"tovik_res_Remark00_Start\r\n", 10};
inline constexpr Marker kRemarkEnd{"tovik_res_Remark00_End\r\n", 10};
inline constexpr std::string_view kTrailer = "\r\n\r\n\r\ntovik_res_All_End\r\n";

// Zero-filled block; throws std::bad_alloc when it cannot be had.
inline char* AllocateBytes(uint64_t size) {
  if (size > SIZE_MAX) throw std::bad_alloc();
  void* block = std::calloc(static_cast<size_t>(size == 0 ? 1 : size), 1);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<char*>(block);
}

// The size of an entry array; one whose size in bytes does not fit in 32 bits counts as a failed allocation.
inline uint64_t EntryArrayBytes(uint64_t count) {
  const uint64_t bytes = count * sizeof(HMCStringDictEntry);
  if (count != 0 && (bytes / count != sizeof(HMCStringDictEntry) || bytes > 0xFFFFFFFFu)) {
    throw std::bad_alloc();
  }
  return bytes;
}

// Zero-filled entry array.
inline HMCStringDictEntry* AllocateEntries(uint64_t count) {
  return reinterpret_cast<HMCStringDictEntry*>(AllocateBytes(EntryArrayBytes(count)));
}

// A block whose contents the caller fills completely; throws std::bad_alloc when it cannot be had.
inline char* AllocateUninitialized(uint64_t size) {
  if (size > SIZE_MAX) throw std::bad_alloc();
  void* block = std::malloc(static_cast<size_t>(size == 0 ? 1 : size));
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<char*>(block);
}

// A text block the caller fills completely at once: a big one in large pages where the system gives them,
// a fault for every 2 MiB filled instead of every 4 KiB.
inline char* AllocateTextBlock(uint64_t size) {
  if (size > SIZE_MAX) throw std::bad_alloc();
  void* block = AllocateForLargePages(static_cast<size_t>(size));
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<char*>(block);
}

// An entry array whose entries the caller fills completely.
inline HMCStringDictEntry* AllocateEntriesUninitialized(uint64_t count) {
  return reinterpret_cast<HMCStringDictEntry*>(AllocateUninitialized(EntryArrayBytes(count)));
}

inline void FreeBlock(void* block) { std::free(block); }

struct BlockDeleter {
  void operator()(void* block) const { FreeBlock(block); }
};
// A block released with FreeBlock when it goes out of scope.
using OwnedBlock = std::unique_ptr<char, BlockDeleter>;

// Bytes every text block carries beyond TextCapacity, so that a terminator can always follow.
inline constexpr uint32_t kTextSpareBytes = 4;

// First occurrence of marker in [from, end), or null.
inline const char* FindMarker(const char* from, const char* end, const Marker& marker) {
  const size_t size = marker.size();
  if (from >= end || static_cast<size_t>(end - from) < size) return nullptr;
  const char anchorByte = marker.text[marker.anchor];
  const char* scan = from + marker.anchor;
  const char* lastAnchor = end - size + marker.anchor;  // the anchor of the last place a marker fits
  while (scan <= lastAnchor) {
    const auto* hit = static_cast<const char*>(std::memchr(scan, anchorByte, static_cast<size_t>(lastAnchor - scan) + 1));
    if (hit == nullptr) return nullptr;
    const char* candidate = hit - marker.anchor;
    if (std::memcmp(candidate, marker.text.data(), size) == 0) return candidate;
    scan = hit + 1;
  }
  return nullptr;
}

inline char* FindMarker(char* from, const char* end, const Marker& marker) {
  return const_cast<char*>(FindMarker(static_cast<const char*>(from), end, marker));
}

}  // namespace dict_internal
