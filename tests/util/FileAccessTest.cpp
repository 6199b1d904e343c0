/*
 * Runs the file helpers against real files in a temporary directory, and again with single
 * platform operations replaced by hooks. Hooks that record append to the global g_calls, so a test
 * clears it before each call whose order of operations it checks. Results are byte counts or -1
 * for the read and write helpers, and the tests hold apart an empty result, a short one and a
 * failure. The last fixture also moves the process into its temporary directory, because relative
 * paths are tested there.
 */
#include "util/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees files another one left.
class FileAccessTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(FileAccessTest, SizeQueryAndReads) {
  const std::string path = dir.file("ten.bin");
  WriteWholeFile(path, "0123456789");
  WriteWholeFile(dir.file("empty"), "");

  // A null buffer with count 0 asks for the size. Failure is -1, which keeps a missing file apart
  // from an empty one, whose size is 0.
  EXPECT_EQ(ReadFileBytes(path.c_str(), nullptr, 0, 0), 10);
  EXPECT_EQ(ReadFileBytes(dir.file("empty").c_str(), nullptr, 0, 0), 0);
  EXPECT_EQ(ReadFileBytes(dir.file("missing").c_str(), nullptr, 0, 0), -1);
  EXPECT_EQ(ReadFileBytes(nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(ReadFileBytes(dir.path().c_str(), nullptr, 0, 0), -1) << "a directory is not a file";

  // The expected value is both the result of the call and the number of bytes that must have
  // arrived in the buffer.
  struct Case {
    int64_t offset;
    uint64_t count;
    int32_t expected;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {0, 10, 10, "0123456789"},
      {3, 4, 4, "3456"},
      {7, 100, 3, "789"},                  // more asked than remains
      {10, 5, 0, ""},                      // at the end
      {50, 5, 0, ""},                      // past the end
      {0, uint64_t{1} << 32, 0, ""},       // only the low 32 bits count
      {2, (uint64_t{1} << 32) | 2, 2, "23"},
  };
  for (const Case& c : cases) {
    char buffer[16];
    // The marker fills the whole buffer, so the byte just after the expected ones shows a write
    // that went too far. At most 10 bytes are expected, which keeps that index inside the 16.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ReadFileBytes(path.c_str(), buffer, c.offset, c.count), c.expected) << c.offset << "/" << c.count;
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(c.expected)), c.bytes);
    EXPECT_EQ(buffer[c.expected], '#') << "nothing beyond the count is written";
  }
}

TEST_F(FileAccessTest, WritesAtPositionsAndEnd) {
  const std::string path = dir.file("w.txt");
  // Position -1 appends, and count 0 takes the length from the text's terminator: 5 bytes, then 6,
  // make the 11 of "hello world".
  EXPECT_EQ(WriteFileBytes(path.c_str(), "hello", -1, 0, OPEN_ALWAYS), 5);
  EXPECT_EQ(WriteFileBytes(path.c_str(), " world", -1, 0, OPEN_ALWAYS), 6);
  EXPECT_EQ(ReadWholeFile(path), "hello world");

  // Opening an existing file keeps its contents, so one byte written at offset 0 replaces the H
  // and leaves the other ten.
  EXPECT_EQ(WriteFileBytes(path.c_str(), "J", 0, 1, OPEN_EXISTING), 1);
  EXPECT_EQ(ReadWholeFile(path), "Jello world");

  // An empty text writes nothing but still creates the file where the disposition allows.
  const std::string created = dir.file("created");
  EXPECT_EQ(WriteFileBytes(created.c_str(), "", -1, 0, OPEN_ALWAYS), 0);
  EXPECT_TRUE(FileExists(created));

  // CREATE_ALWAYS empties the file; -1 then writes at the start.
  EXPECT_EQ(WriteFileBytes(path.c_str(), "new", -1, 0, CREATE_ALWAYS), 3);
  EXPECT_EQ(ReadWholeFile(path), "new");

  // A count of exactly 2^32 is not zero: it writes the low 32 bits' worth, nothing.
  EXPECT_EQ(WriteFileBytes(path.c_str(), "xyz", -1, uint64_t{1} << 32, OPEN_ALWAYS), 0);
  EXPECT_EQ(ReadWholeFile(path), "new");

  // A count writes exactly that many bytes, zeros included.
  EXPECT_EQ(WriteFileBytes(path.c_str(), "a\0b", 0, 3, CREATE_ALWAYS), 3);
  EXPECT_EQ(ReadWholeFile(path), std::string("a\0b", 3));
}

TEST_F(FileAccessTest, WriteFailures) {
  // Null arguments must be refused before the file is opened: CREATE_ALWAYS would otherwise leave
  // an empty "x" behind, which the check for its absence would find.
  EXPECT_EQ(WriteFileBytes(nullptr, "x", 0, 1, CREATE_ALWAYS), -1);
  EXPECT_EQ(WriteFileBytes(dir.file("x").c_str(), nullptr, 0, 1, CREATE_ALWAYS), -1);
  EXPECT_FALSE(FileExists(dir.file("x")));
  EXPECT_EQ(WriteFileBytes(dir.file("no/such/dir/f").c_str(), "x", 0, 1, CREATE_ALWAYS), -1);
  // OPEN_EXISTING must not create the file, unlike OPEN_ALWAYS in the test above.
  EXPECT_EQ(WriteFileBytes(dir.file("absent").c_str(), "x", 0, 1, OPEN_EXISTING), -1);
  EXPECT_FALSE(FileExists(dir.file("absent")));
  EXPECT_EQ(WriteFileBytes(dir.path().c_str(), "x", 0, 1, OPEN_ALWAYS), -1) << "a directory is not a file";
}

TEST_F(FileAccessTest, ReplacesReadOnlyFile) {
  const std::string path = dir.file("ro.bin");
  WriteWholeFile(path, "old contents");
  // Mode 0444 takes the owner's write permission away. A privileged user could write regardless,
  // so the mode is checked at the end as well as the contents.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(WriteFileBytes(path.c_str(), "fresh", 0, 5, CREATE_ALWAYS), 5);
  EXPECT_EQ(ReadWholeFile(path), "fresh");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IWUSR) << "the read-only mark is cleared";
}

// Replacement operations. Plain functions, as the hook types require; they record into these globals.
std::vector<std::string> g_calls;
// Five characters, fewer than the 10 bytes a test asks for, so the count returned tells this read
// from the real one.
const char* g_fakeContents = "fake!";

// Copies no more than the caller's count and reports the copied number through read, as ReadFile
// does; that number is what ReadFileBytes is expected to return.
BOOL WINAPI FakeRead(HANDLE, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED) {
  g_calls.push_back("read");
  const DWORD n = std::min<DWORD>(count, static_cast<DWORD>(std::strlen(g_fakeContents)));
  std::memcpy(buffer, g_fakeContents, n);
  *read = n;
  return TRUE;
}
// A size comes in two halves, the high one through the pointer. 1234 is not the size of the real
// file, so seeing it proves that the hook was asked.
DWORD WINAPI FakeSize(HANDLE, LPDWORD high) {
  g_calls.push_back("size");
  *high = 0;
  return 1234;
}
// 4 GiB + 10 bytes: the low half alone reads as a 10-byte file.
DWORD WINAPI FakeHugeSize(HANDLE, LPDWORD high) {
  *high = 1;
  return 10;
}
// Records the call and still closes the real handle, which would otherwise stay open after the
// test.
BOOL WINAPI RecordingClose(HANDLE handle) {
  g_calls.push_back("close");
  return CloseHandle(handle);
}
BOOL WINAPI ThrowingRead(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) { throw std::runtime_error("read"); }
BOOL WINAPI ThrowingWrite(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) { throw std::runtime_error("write"); }
// Throws an int, so a handler for std::exception alone would not stop it.
HANDLE WINAPI ThrowingCreate(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
  throw 42;
}
// Fails in the platform's way, by returning FALSE, where ThrowingWrite leaves by an exception.
BOOL WINAPI FailingWrite(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED) {
  *written = 0;
  return FALSE;
}

TEST_F(FileAccessTest, HooksReplaceOperations) {
  const std::string path = dir.file("real.bin");
  WriteWholeFile(path, "real contents");
  g_calls.clear();
  // A null hook leaves the platform's own operation in place, so the file is really opened here
  // and only the size query and the close are replaced.
  EXPECT_EQ(ReadFileBytes(path.c_str(), nullptr, 0, 0, nullptr, nullptr, FakeSize, nullptr, RecordingClose), 1234);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"size", "close"}));

  g_calls.clear();
  // Zeroed, so the five bytes read are followed by a terminator and can be compared as a string.
  char buffer[16] = {};
  // The read stops at the 5 bytes delivered, although 10 were asked for and the size query claims
  // 1234.
  EXPECT_EQ(ReadFileBytes(path.c_str(), buffer, 0, 10, nullptr, FakeRead, FakeSize, nullptr, RecordingClose), 5);
  EXPECT_STREQ(buffer, "fake!");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"size", "read", "close"})) << "size is queried on every call";

  // The hook reports 0 bytes written along with its failure; the result must be -1, not that 0.
  EXPECT_EQ(WriteFileBytes(path.c_str(), "abc", 0, 3, CREATE_ALWAYS, nullptr, FailingWrite), -1);
}

TEST_F(FileAccessTest, SizeBeyond32BitsIsAFailedQuery) {
  const std::string path = dir.file("huge.bin");
  WriteWholeFile(path, "0123456789");
  g_calls.clear();
  // High half 1 and low half 10 make 4,294,967,306 bytes, which the 32-bit result cannot hold. The
  // answer is -1 rather than a misleading 10.
  EXPECT_EQ(ReadFileBytes(path.c_str(), nullptr, 0, 0, nullptr, nullptr, FakeHugeSize, nullptr, RecordingClose), -1);
  // FakeHugeSize does not record itself, so the list shows only that the handle is closed although
  // the query failed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"close"}));
  // A read with a buffer does not depend on the size and still goes ahead.
  char buffer[16] = {};
  EXPECT_EQ(ReadFileBytes(path.c_str(), buffer, 0, 4, nullptr, nullptr, FakeHugeSize), 4);
  EXPECT_STREQ(buffer, "0123");

  // The same through the platform's own size query, on a sparse file: nothing is written beyond 10 bytes.
  std::error_code error;
  std::filesystem::resize_file(path, (uint64_t{1} << 32) + 10, error);
  // Some file systems cannot hold a file of this size; the checks with the fake size have already
  // run by then.
  if (error) GTEST_SKIP() << "no 4 GiB sparse file here: " << error.message();
  EXPECT_EQ(ReadFileBytes(path.c_str(), nullptr, 0, 0), -1);
  std::filesystem::resize_file(path, 0xFFFFFFFEu, error);
  ASSERT_FALSE(error) << error.message();
  // As a signed 32-bit number this size is -2, a valid answer that differs from the failure value
  // -1 by one. The cast turns it back into the size.
  EXPECT_EQ(static_cast<uint32_t>(ReadFileBytes(path.c_str(), nullptr, 0, 0)), 0xFFFFFFFEu)
      << "a size that fits in 32 bits is reported whole";
}

TEST_F(FileAccessTest, ThrowingHooksGiveMinusOneAndCloseTheFile) {
  const std::string path = dir.file("t.bin");
  WriteWholeFile(path, "abc");
  char buffer[8];
  g_calls.clear();
  // The exception must not leave ReadFileBytes: it becomes -1, and the handle opened before it is
  // still closed.
  EXPECT_EQ(ReadFileBytes(path.c_str(), buffer, 0, 3, nullptr, ThrowingRead, nullptr, nullptr, RecordingClose), -1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"close"}));
  g_calls.clear();
  EXPECT_EQ(WriteFileBytes(path.c_str(), "x", 0, 1, OPEN_ALWAYS, nullptr, ThrowingWrite, nullptr, nullptr,
                           RecordingClose),
            -1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"close"}));
  // Here the open itself throws, so there is no handle to close and only the result is checked.
  EXPECT_EQ(ReadFileBytes(path.c_str(), nullptr, 0, 0, ThrowingCreate), -1);
  EXPECT_EQ(WriteFileBytes(path.c_str(), "x", 0, 1, OPEN_ALWAYS, ThrowingCreate), -1);
  // OPEN_ALWAYS does not empty the file and each write attempt threw before storing anything, so
  // the old contents remain.
  EXPECT_EQ(ReadWholeFile(path), "abc");
}

// The comparison reads in pieces of 64 KiB: differences and ends are placed on both sides of a piece's edge.
TEST_F(FileAccessTest, FileHoldsExactlyItsBytes) {
  // 204,803 bytes make three full pieces and a last one of 8,195, so the end falls inside a piece.
  std::string bytes(200 * 1024 + 3, '\0');
  // i * 7 alone repeats every 256 bytes and would make all full pieces alike. Adding i / 251
  // shifts them: byte 0 is 0, byte 65,536 is 5, so comparing a piece with the wrong part of the
  // data fails.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  const auto changedAt = [&](size_t at) {
    std::string changed = bytes;
    // Flipping one bit gives a different byte whatever its value was.
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    return changed;
  };
  struct Case {
    const char* what;
    std::string file;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"the same bytes", bytes, true},
      {"the first byte differs", changedAt(0), false},
      {"the last byte of a piece differs", changedAt(64 * 1024 - 1), false},
      {"the first byte of a later piece differs", changedAt(128 * 1024), false},
      {"the last byte differs", changedAt(bytes.size() - 1), false},
      {"one byte short", bytes.substr(0, bytes.size() - 1), false},
      {"one byte more", bytes + "x", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file("bytes.bin");
    WriteWholeFile(path, c.file);
    EXPECT_EQ(FileHoldsExactly(path.c_str(), bytes.data(), bytes.size()), c.holds) << c.what;
  }
  WriteWholeFile(dir.file("empty"), "");
  // Zero bytes match an empty file, but not a missing one: the file must be opened even when there
  // is nothing to compare.
  EXPECT_TRUE(FileHoldsExactly(dir.file("empty").c_str(), "", 0));
  EXPECT_FALSE(FileHoldsExactly(dir.file("missing").c_str(), "", 0));
  EXPECT_FALSE(FileHoldsExactly(dir.path().c_str(), "", 0)) << "a directory is not a file";
  EXPECT_FALSE(FileHoldsExactly(nullptr, "", 0));
}

// The current directory belongs to the whole process. TearDown puts it back before the dir member
// is destroyed, so the temporary directory is no longer in use when it goes and later tests start
// where they expect.
class CreateDirectoryChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }
  TempDir dir;
  std::filesystem::path previous_;
};

TEST_F(CreateDirectoryChainTest, AbsolutePathCreatesEveryLevel) {
  const std::string file = dir.file("a/b/c/f.txt");
  EXPECT_EQ(CreateDirectoryChain(file.c_str()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/c")));
  // Existing directory: the last attempt fails.
  EXPECT_EQ(CreateDirectoryChain(file.c_str()), 0);
}

TEST_F(CreateDirectoryChainTest, RelativeAndDegeneratePaths) {
  // The separator at index 1 never ends a prefix, so "a" is never tried and nothing is created.
  EXPECT_EQ(CreateDirectoryChain("a/b/f"), 0);
  // Relative names resolve inside the temporary directory, because SetUp made it the current one.
  EXPECT_FALSE(std::filesystem::exists("a"));
  // One level below the current directory is created at once.
  EXPECT_EQ(CreateDirectoryChain("dd/f"), 1);
  EXPECT_TRUE(std::filesystem::is_directory("dd"));
  // Longer first component: prefixes are created.
  EXPECT_EQ(CreateDirectoryChain("de/e/f.txt"), 1);
  EXPECT_TRUE(std::filesystem::is_directory("de/e"));

  // Without a separator there is no directory part to create, so the result is 0, as for null.
  EXPECT_EQ(CreateDirectoryChain(nullptr), 0);
  EXPECT_EQ(CreateDirectoryChain("f"), 0);
  EXPECT_EQ(CreateDirectoryChain("f.txt"), 0);
  // A backslash is an ordinary file-name byte here.
  EXPECT_EQ(CreateDirectoryChain("x\\y\\f.txt"), 0);
  EXPECT_FALSE(std::filesystem::exists("x"));
  // Beyond the platform's path limit: refused.
  EXPECT_EQ(CreateDirectoryChain((std::string(300, 'l') + "/f").c_str()), 0);
}

}  // namespace
