#include "platform/LargePages.h"
#include "util/LargePageVector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#endif

namespace {

// Every byte of the range set from its offset, so that a byte moved or cleared shows.
void Fill(uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
}

bool Unchanged(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != static_cast<uint8_t>(i * 7 + 3)) return false;
  }
  return true;
}

// Ranges smaller than a large page, with ends on no page at all, and ranges holding whole large pages:
// the advice never touches the bytes, and the buffer takes new ones afterwards everywhere.
TEST(LargePages, LeavesTheBytesAsTheyWere) {
  const size_t size = 3 * kLargePageBytes + 12345;
  const auto buffer = std::make_unique<uint8_t[]>(size);
  Fill(buffer.get(), size);
  const struct {
    size_t offset;
    size_t length;
  } ranges[] = {
      {0, 0}, {1, 1}, {17, 4096}, {4095, kLargePageBytes - 1}, {3, kLargePageBytes + 5},
      {1, size - 2}, {0, size},
  };
  for (const auto& range : ranges) {
    PreferLargePages(buffer.get() + range.offset, range.length);
    ASSERT_TRUE(Unchanged(buffer.get(), size)) << "offset " << range.offset << ", length " << range.length;
  }
  std::memset(buffer.get(), 0x5A, size);
  for (size_t i = 0; i < size; i += 4093) ASSERT_EQ(buffer[i], 0x5A) << i;
}

TEST(LargePages, NothingOrTheEndOfMemoryIsAccepted) {
  PreferLargePages(nullptr, 0);
  PreferLargePages(nullptr, kLargePageBytes * 4);
  uint8_t byte = 42;
  PreferLargePages(&byte, SIZE_MAX);  // a range that runs past the end of memory
  EXPECT_EQ(byte, 42);
}

// A buffer about to be filled: asked for before the first write, then filled whole, as a build does.
TEST(LargePages, FreshBufferFilledAfterTheAdvice) {
  std::vector<uint8_t> image;
  image.reserve(5 * kLargePageBytes + 7);
  PreferLargePages(image.data(), image.capacity());
  image.resize(image.capacity());
  Fill(image.data(), image.size());
  EXPECT_TRUE(Unchanged(image.data(), image.size()));
}

// Blocks of every size take all their bytes and are released with std::free; a vector over them behaves
// as any vector.
TEST(LargePages, BlocksOfAnySizeHoldTheirBytes) {
  for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, kLargePageBytes - 1, kLargePageBytes,
                            kLargePageBytes + 1, 3 * kLargePageBytes + 5}) {
    auto* block = static_cast<uint8_t*>(AllocateForLargePages(size));
    ASSERT_NE(block, nullptr) << size;
    Fill(block, size);
    EXPECT_TRUE(Unchanged(block, size)) << size;
    std::free(block);
  }
  EXPECT_EQ(AllocateForLargePages(SIZE_MAX - 5), nullptr) << "more than memory can hold";

  LargePageVector bytes(kLargePageBytes + 3, 0x11);
  bytes.insert(bytes.begin(), 4, 0x22);
  LargePageVector copy = bytes;
  EXPECT_EQ(copy.size(), kLargePageBytes + 7);
  EXPECT_EQ(copy.front(), 0x22);
  EXPECT_EQ(copy.back(), 0x11);
  EXPECT_TRUE(copy == bytes);
}

}  // namespace

#ifndef _WIN32
namespace {

// The flags the kernel shows for the mapping that holds address ("hg": large pages advised).
std::string MappingFlags(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    uintptr_t begin = 0, end = 0;
    // A mapping's line starts with its address range; the lines of its figures, with a name.
    if (std::sscanf(line.c_str(), "%lx-%lx ", &begin, &end) == 2) {
      inside = begin <= at && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

bool AdvisedLarge(const void* address) { return MappingFlags(address).find(" hg") != std::string::npos; }

// Only the whole large pages inside the range are advised: the kernel is asked about nothing outside it.
TEST(LargePages, AdvisesTheWholeLargePagesInsideTheRange) {
  if (access("/sys/kernel/mm/transparent_hugepage/enabled", F_OK) != 0) GTEST_SKIP() << "no large pages here";
  const size_t mapped = 6 * kLargePageBytes;
  void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  auto* bytes = static_cast<uint8_t*>(mapping);
  // The first large page boundary inside the mapping, with at least one whole large page before the end.
  const auto start = reinterpret_cast<uintptr_t>(bytes);
  uint8_t* aligned = bytes + ((kLargePageBytes - start % kLargePageBytes) % kLargePageBytes);

  PreferLargePages(aligned + 1, kLargePageBytes);  // crosses a boundary, holds no whole large page
  EXPECT_FALSE(AdvisedLarge(aligned)) << MappingFlags(aligned);
  EXPECT_FALSE(AdvisedLarge(aligned + kLargePageBytes)) << MappingFlags(aligned + kLargePageBytes);

  PreferLargePages(aligned - 1, 3 * kLargePageBytes + 2);  // three whole large pages and a byte either side
  EXPECT_TRUE(AdvisedLarge(aligned)) << MappingFlags(aligned);
  EXPECT_TRUE(AdvisedLarge(aligned + 3 * kLargePageBytes - 1));
  EXPECT_FALSE(AdvisedLarge(aligned + 3 * kLargePageBytes)) << "the page after the range";
  if (aligned != bytes) {
    EXPECT_FALSE(AdvisedLarge(aligned - 1)) << "the page before the range";
  }

  std::memset(bytes, 0x33, mapped);
  EXPECT_EQ(bytes[mapped - 1], 0x33);
  munmap(mapping, mapped);
}

// A block of a large page or more starts on one and is advised to its last byte.
TEST(LargePages, BigBlocksAreWholeLargePages) {
  if (access("/sys/kernel/mm/transparent_hugepage/enabled", F_OK) != 0) GTEST_SKIP() << "no large pages here";
  const size_t size = 2 * kLargePageBytes + 100;
  void* block = AllocateForLargePages(size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kLargePageBytes, 0u);
  EXPECT_TRUE(AdvisedLarge(block)) << MappingFlags(block);
  EXPECT_TRUE(AdvisedLarge(static_cast<uint8_t*>(block) + size - 1)) << "the last large page, partly used";
  std::free(block);
}

}  // namespace
#endif
