#include "platform/LargePages.h"

// Large pages on Windows must be allocated as such (VirtualAlloc with MEM_LARGE_PAGES), and only by a user
// holding the privilege to lock pages in memory: nothing to ask for a buffer that is already there.
void PreferLargePages(void*, size_t) {}
