// Large pages for a big buffer about to be filled. Our own interface.
#pragma once

#include <cstddef>

// The size of the large pages asked for: the buffer's whole pages of this size are the ones that count.
inline constexpr size_t kLargePageBytes = size_t{2} << 20;

// Asks the system to back the whole large pages inside [buffer, buffer + size) with large pages when they
// are first touched, so that filling a fresh buffer of many megabytes costs one fault per 2 MiB instead of
// one per 4 KiB. Only advice: the bytes stay as they are, the buffer stays as usable as before, and a range
// that holds no whole large page (or a system that gives none) is left alone. Ask before the first write:
// pages already touched keep their small pages.
void PreferLargePages(void* buffer, size_t size);

// At least size bytes for a buffer about to be filled, released with std::free; null when memory runs out.
// Where the system gives large pages, a block of a large page or more starts on one and ends on one, so
// that PreferLargePages, asked here, covers all of it.
void* AllocateForLargePages(size_t size);
