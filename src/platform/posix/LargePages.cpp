#include "platform/LargePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

void PreferLargePages(void* buffer, size_t size) {
  const auto start = reinterpret_cast<uintptr_t>(buffer);
  if (buffer == nullptr || size > UINTPTR_MAX - start) return;
  // Only whole large pages: the kernel gives a large page only where one fits inside the advised range.
  const uintptr_t first = (start + kLargePageBytes - 1) & ~(uintptr_t{kLargePageBytes} - 1);
  const uintptr_t end = (start + size) & ~(uintptr_t{kLargePageBytes} - 1);
  if (first >= end || first < start) return;
  // A kernel without transparent large pages refuses the advice; the buffer works as before.
  madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void* AllocateForLargePages(size_t size) {
  // A smaller block would take a whole large page for less: it keeps small pages.
  if (size < kLargePageBytes) return std::malloc(size == 0 ? 1 : size);
  if (size > SIZE_MAX - kLargePageBytes) return nullptr;
  const size_t whole = (size + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  void* block = std::aligned_alloc(kLargePageBytes, whole);
  PreferLargePages(block, whole);
  return block;
}
