// A byte vector for a big buffer filled at once: its block starts and ends on large pages, asked for as
// such where the system gives them (AllocateForLargePages), so that filling it costs a fault for every
// 2 MiB instead of every 4 KiB.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/LargePages.h"

template <typename T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    void* block = AllocateForLargePages(count * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) { std::free(block); }

  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};

using LargePageVector = std::vector<uint8_t, LargePageAllocator<uint8_t>>;
