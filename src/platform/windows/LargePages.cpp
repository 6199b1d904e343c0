#include "platform/LargePages.h"

#include <cstdlib>

// Large pages on Windows must be allocated as such (VirtualAlloc with MEM_LARGE_PAGES), and only by a user
// holding the privilege to lock pages in memory: nothing to ask for a buffer that is already there.
void PreferLargePages(void*, size_t) {}

// Nothing to align to, and an aligned block here would need a release of its own.
void* AllocateForLargePages(size_t size) { return std::malloc(size == 0 ? 1 : size); }
