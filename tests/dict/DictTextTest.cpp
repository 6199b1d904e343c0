/*
 * Checks loading a dictionary from a text buffer or file, saving it as text and reloading it from
 * the remembered path. Loads cut the strings out of the dictionary's own text block, so the tests
 * compare entries as copied triples and check the terminators on the way. Saves append to the
 * file, and a failed one must restore it; this is tried in a child process with a file size limit.
 * FilePath ties the parts together: a file load sets it, a buffer load clears it and a reload
 * reads it.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#endif
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"
#include "dict/DictTextFixtures.h"
#include "dict/HMCStringDict.h"

#ifdef _WIN32
// Windows has the conversion from broken-down UTC time under this name.
#define timegm _mkgmtime
#endif

namespace {

// Holds copies, so a list of triples stays valid after the dictionary is loaded again. The
// defaulted comparison lets whole lists be compared at once.
struct Triple {
  std::string eng, chi, remark;
  bool operator==(const Triple&) const = default;
};

// The three strings of an entry must not be null here: Field would accept that, but the terminator
// checks read through the pointers.
std::vector<Triple> EntriesOf(const HMCStringDict& dict) {
  std::vector<Triple> out;
  for (uint32_t i = 0; i < dict.Count; ++i) {
    const HMCStringDictEntry& e = dict.Entries[i];
    out.push_back({Eng(e), Chi(e), Remark(e)});
    // Every string is cut in place: the byte behind it is its terminator.
    EXPECT_EQ(e.ENG[e.ENGLen], '\0');
    EXPECT_EQ(e.CHI[e.CHILen], '\0');
    EXPECT_EQ(e.Remark00[e.Remark00Len], '\0');
  }
  return out;
}

TEST(DictTextLoad, ReaderTolerance) {
  struct Case {
    const char* name;
    std::string text;
    int result;
    std::vector<Triple> entries;
  };
  const std::string one = EntryText(0, "a", "b", "c");
  // An entry starts only at its number marker with the line break in front. Without those two
  // bytes the first entry is skipped and the second still loads. The number itself is not used, so
  // repeated ones do no harm. An end marker directly behind its start marker means an empty
  // string, not a length of -2.
  const std::vector<Case> cases = {
      {"header and trailer", kHeaderText + one + EntryText(1, "k", "v") + kTrailerText, 2,
       {{"a", "b", "c"}, {"k", "v", ""}}},
      {"junk before the first marker", "\x01\x02junk" + one, 1, {{"a", "b", "c"}}},
      {"no line break before the first number", one.substr(2) + EntryText(1, "k", "v"), 1, {{"k", "v", ""}}},
      {"wrong and repeated numbering", EntryText(7, "x", "1") + EntryText(7, "y", "2"), 2,
       {{"x", "1", ""}, {"y", "2", ""}}},
      {"no final line break", one.substr(0, one.size() - 2), 1, {{"a", "b", "c"}}},
      {"zero byte ends the text", one + std::string(1, '\0') + EntryText(1, "k", "v"), 1, {{"a", "b", "c"}}},
      {"multi-line value keeps inner breaks", EntryText(0, "m", "l1\r\nl2\r\n"), 1, {{"m", "l1\r\nl2\r\n", ""}}},
      {"end marker right after the start marker",
       "\r\ntovik_res_No.0\r\ntovik_res_ENG_Start\r\ntovik_res_ENG_End\r\ntovik_res_CHI_Start\r\n"
       "tovik_res_CHI_End\r\ntovik_res_Remark00_Start\r\ntovik_res_Remark00_End\r\n",
       1, {{"", "", ""}}},
      {"two bytes before the end marker are dropped whatever they are",
       "\r\ntovik_res_No.\r\ntovik_res_ENG_Start\r\nkeyXYtovik_res_ENG_End\r\ntovik_res_CHI_Start\r\n"
       "vZZtovik_res_CHI_End\r\ntovik_res_Remark00_Start\r\n\r\ntovik_res_Remark00_End",
       1, {{"key", "v", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HMCStringDict dict;
    EXPECT_EQ(dict.LoadFromTXTBufferA(c.text.c_str()), c.result);
    EXPECT_EQ(EntriesOf(dict), c.entries);
    HMCStringDict sized;
    // The same text goes through the sized overload, which must also stop at a zero byte inside
    // the given size.
    EXPECT_EQ(sized.LoadFromTXTBufferA(c.text.data(), static_cast<uint32_t>(c.text.size())), c.result);
    EXPECT_EQ(EntriesOf(sized), c.entries);
  }
}

// A text with no zero behind it, in a block of exactly its size: only the bytes given are read (a byte
// read past them is an error under the address sanitizer), and a text of many megabytes loads as a small one.
TEST(DictTextLoad, SizedBufferNeedsNoTerminator) {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{5} << 20); ++i) {
    text += EntryText(i, "key" + std::to_string(1000000 + i), "value" + std::to_string(i));
  }
  // Later entries have longer values than the first, so this figure is a little too high. It only
  // serves to show that the bulk of the text was loaded; the exact count comes from the terminated
  // load below.
  const auto entries = static_cast<int>(text.size() / EntryText(0, "key1000000", "value0").size());
  const std::unique_ptr<char[]> block(new char[text.size()]);
  std::memcpy(block.get(), text.data(), text.size());
  HMCStringDict dict;
  ASSERT_GT(dict.LoadFromTXTBufferA(block.get(), static_cast<uint32_t>(text.size())), entries / 2);
  HMCStringDict terminated;
  ASSERT_EQ(terminated.LoadFromTXTBufferA(text.c_str()), static_cast<int>(dict.Count));
  EXPECT_EQ(EntriesOf(dict), EntriesOf(terminated));
  // A buffer has no path, so FilePath must be empty after loading one.
  EXPECT_EQ(dict.FilePath[0], '\0');

  const std::string two = EntryText(0, "a", "1") + EntryText(1, "b", "2");
  // This is 161 + 2 = 163 bytes, which ends the first entry exactly; the second one lies behind
  // the given size.
  const uint32_t firstOnly = static_cast<uint32_t>(EntryText(0, "a", "1").size());
  ASSERT_EQ(dict.LoadFromTXTBufferA(two.data(), firstOnly), 1) << "the bytes after size are not read";
  EXPECT_EQ(EntriesOf(dict), (std::vector<Triple>{{"a", "1", ""}}));
  EXPECT_EQ(dict.LoadFromTXTBufferA(two.data(), 0), 0);
  EXPECT_EQ(dict.LoadFromTXTBufferA(nullptr, 10), 0);
  EXPECT_NE(dict.FindA("a"), nullptr) << "a refused load keeps what was there";
}

TEST(DictTextLoad, MissingMarkersKeepOnlyCompleteEntries) {
  const std::vector<std::string> markers = {"tovik_res_ENG_Start\r\n", "tovik_res_ENG_End\r\n",
                                            "tovik_res_CHI_Start\r\n", "tovik_res_CHI_End\r\n",
                                            "tovik_res_Remark00_Start\r\n", "tovik_res_Remark00_End\r\n"};
  for (const std::string& marker : markers) {
    SCOPED_TRACE(marker);
    std::string broken = EntryText(1, "k", "v");
    broken.erase(broken.find(marker), marker.size());
    const std::string text = EntryText(0, "a", "b") + broken;
    HMCStringDict dict;
    // The result is 0 although one entry was kept, so 0 does not mean an empty dictionary; Count
    // tells how many complete entries there are.
    EXPECT_EQ(dict.LoadFromTXTBufferA(text.c_str()), 0);
    EXPECT_EQ(dict.Count, 1u);
    EXPECT_EQ(EntriesOf(dict), (std::vector<Triple>{{"a", "b", ""}}));
    EXPECT_NE(dict.FindA("a"), nullptr);
    EXPECT_EQ(dict.FindA("k"), nullptr);
  }
}

TEST(DictTextLoad, NoMarkersAndMalformedValues) {
  HMCStringDict dict;
  // LF-only line breaks hold no marker at all.
  EXPECT_EQ(dict.LoadFromTXTBufferA("\ntovik_res_No.00000000\ntovik_res_ENG_Start\nab\ntovik_res_ENG_End\n"), 0);
  EXPECT_EQ(dict.Count, 0u);
  EXPECT_EQ(dict.FindA("ab"), nullptr);
  // A one-byte gap before an end marker would give a length of -1: the entry is malformed.
  const std::string oneByte =
      "\r\ntovik_res_No.\r\ntovik_res_ENG_Start\r\nXtovik_res_ENG_End\r\ntovik_res_CHI_Start\r\n\r\n"
      "tovik_res_CHI_End\r\ntovik_res_Remark00_Start\r\n\r\ntovik_res_Remark00_End\r\n";
  EXPECT_EQ(dict.LoadFromTXTBufferA(oneByte.c_str()), 0);
  EXPECT_EQ(dict.Count, 0u);
}

TEST(DictTextLoad, FailedSizeChecksKeepContents) {
  HMCStringDict dict;
  ASSERT_EQ(dict.LoadFromTXTBufferA(EntryText(0, "keep", "me").c_str()), 1);
  EXPECT_EQ(dict.LoadFromTXTBufferA(""), 0);
  EXPECT_EQ(dict.LoadFromTXTBufferA(nullptr), 0);
  TempDir dir;
  WriteWholeFile(dir.file("empty"), "");
  EXPECT_EQ(dict.LoadFromTXTFileA(dir.file("empty").c_str()), 0);
  EXPECT_EQ(dict.LoadFromTXTFileA(dir.file("missing").c_str()), 0);
  // The path is replaced before the file turns out to be missing, so FilePath and the contents no
  // longer belong together after this failure.
  EXPECT_STREQ(dict.FilePath, dir.file("missing").c_str()) << "FilePath names the file that failed";
  EXPECT_EQ(dict.LoadFromTXTFileA(nullptr), 0);
  ASSERT_NE(dict.FindA("keep"), nullptr);
  EXPECT_EQ(Chi(*dict.FindA("keep")), "me");
}

TEST(DictTextLoad, SizeLimitOnSparseFiles) {
  TempDir dir;
  const std::string text = EntryText(0, "k", "v");
  // 4 GiB + N bytes must not pass for the N bytes of its low 32 bits.
  for (const uint64_t size : {uint64_t{HMCStringDict::kMaxTextSize}, uint64_t{HMCStringDict::kMaxTextSize} + 1,
                              (uint64_t{1} << 32) + text.size()}) {
    const std::string path = dir.file("big" + std::to_string(size));
    WriteWholeFile(path, text);
    // Not truncate(): off_t is 32 bits wide on Windows.
    std::error_code error;
    // Growing the file adds zeros behind the entry. They end the text, so the accepted file still
    // gives one entry while TextSize counts the whole file.
    std::filesystem::resize_file(path, size, error);
    ASSERT_FALSE(error) << error.message();
    HMCStringDict dict;
    ASSERT_EQ(dict.LoadFromTXTBufferA(EntryText(0, "old", "x").c_str()), 1);
    const bool accepted = size <= HMCStringDict::kMaxTextSize;
    EXPECT_EQ(dict.LoadFromTXTFileA(path.c_str()), accepted ? 1 : 0) << size;
    EXPECT_EQ(dict.FindA("k") != nullptr, accepted);
    // A file that is too large is refused before the old contents are given up.
    EXPECT_EQ(dict.FindA("old") != nullptr, !accepted);
    if (accepted) {
      EXPECT_EQ(dict.TextSize, size);
    }
  }
}

TEST(DictTextLoad, PathRule) {
  TempDir dir;
  WriteWholeFile(dir.file("map.txt"), EntryText(0, "k", "v"));
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  HMCStringDict dict;
  // A name without a separator gets the current directory put in front, so a later change of
  // directory does not alter which file FilePath means.
  EXPECT_EQ(dict.LoadFromTXTFileA("map.txt"), 1);
  EXPECT_EQ(std::string(dict.FilePath), dir.file("map.txt"));

  // At the root, the separator is not doubled.
  const std::string rootPath = std::filesystem::current_path().root_path().string();
  std::filesystem::current_path(rootPath);
  HMCStringDict root;
  // No such file is expected and the result does not matter; only the path that was put together
  // is checked.
  root.LoadFromTXTFileA("velmora-no-such-file");
  EXPECT_EQ(std::string(root.FilePath), rootPath + "velmora-no-such-file");

  // A name that would not fit is refused and FilePath is left alone.
  std::filesystem::current_path(dir.path());
  // The first name becomes too long once the directory is added, the second is too long as passed.
  // Both must be refused without a change to FilePath.
  EXPECT_EQ(dict.LoadFromTXTFileA(std::string(300, 'n').c_str()), 0);
  EXPECT_EQ(dict.LoadFromTXTFileA((dir.path() + "/" + std::string(300, 'n')).c_str()), 0);
  EXPECT_EQ(std::string(dict.FilePath), dir.file("map.txt"));
  std::filesystem::current_path(previous);
}

// Saving appends, so name must be new in dir; otherwise the returned string also holds the earlier
// text.
std::string SaveToString(HMCStringDict& dict, const TempDir& dir, const std::string& name) {
  const std::string path = dir.file(name);
  dict.SaveToTXTFileA(path.c_str());
  return ReadWholeFile(path);
}

TEST(DictTextSave, WritesTheFormatByteForByte) {
  const std::string body = EntryText(0, "a", "", "r") + EntryText(1, "b", "l1\r\nl2", "");
  HMCStringDict dict;
  ASSERT_EQ(dict.LoadFromTXTBufferA((kHeaderText + body + kTrailerText).c_str()), 2);
  TempDir dir;
  const std::string path = dir.file("out.txt");
  const int written = dict.SaveToTXTFileA(path.c_str());
  const std::string saved = ReadWholeFile(path);
  // The result of a successful save is the number of bytes it wrote, here the whole file because
  // the file is new.
  EXPECT_EQ(written, static_cast<int>(saved.size()));

  const std::regex header(
      "Hollowmere HMCStringDict::SaveToTXTFileA Ver\\.0\\.19 \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\r\n\r\n\r\n");
  const size_t headerLength = saved.find("\r\ntovik_res_No.");
  ASSERT_NE(headerLength, std::string::npos);
  // The date varies, so only the header is matched by pattern and the rest is compared byte for
  // byte. The header of the loaded text is not carried over; the save writes its own.
  EXPECT_TRUE(std::regex_match(saved.substr(0, headerLength), header)) << saved.substr(0, headerLength);
  EXPECT_EQ(saved.substr(headerLength), body + kTrailerText);
  EXPECT_EQ(body.size(), 161u * 2 + 1 + 1 + 1 + 6) << "161 bytes an entry plus its strings";
}

TEST(DictTextSave, HeaderClockIsEightHoursAheadOfUtc) {
  HMCStringDict dict;
  TempDir dir;
  const time_t before = time(nullptr);
  const std::string saved = SaveToString(dict, dir, "empty.txt");
  const time_t after = time(nullptr);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(saved, m, std::regex("(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})")));
  // tm counts years from 1900 and months from 0. The fields that are not set stay zero.
  tm stamp{};
  stamp.tm_year = std::stoi(m[1]) - 1900;
  stamp.tm_mon = std::stoi(m[2]) - 1;
  stamp.tm_mday = std::stoi(m[3]);
  stamp.tm_hour = std::stoi(m[4]);
  stamp.tm_min = std::stoi(m[5]);
  stamp.tm_sec = std::stoi(m[6]);
  // The digits are first read as if they were UTC, then the eight hours are taken off. For
  // example, 02:00:00 UTC is saved as 10:00:00. The time zone of the machine plays no part.
  const time_t asUtc = timegm(&stamp) - 8 * 3600;
  EXPECT_GE(asUtc, before - 1) << "time() may lag the clock the save reads by a tick";
  EXPECT_LE(asUtc, after);
  // No entries: header and trailer only.
  EXPECT_EQ(saved.substr(saved.size() - kTrailerText.size()), kTrailerText);
  EXPECT_EQ(saved.find("tovik_res_No."), std::string::npos);
}

TEST(DictTextSave, RoundTripAndAppend) {
  HMCStringDict dict;
  const std::string text = EntryText(5, "", "empty key") + EntryText(9, "a b", "") +
                           EntryText(3, "z", "multi\r\nline\r\n", "remark");
  ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), 3);
  // A null value is written as an empty one.
  dict.Entries[1].CHI = nullptr;
  TempDir dir;
  const std::string path = dir.file("rt.txt");
  EXPECT_GT(dict.SaveToTXTFileA(path.c_str()), 0);
  HMCStringDict again;
  EXPECT_EQ(again.LoadFromTXTFileA(path.c_str()), 3);
  EXPECT_EQ(EntriesOf(again), (std::vector<Triple>{{"", "empty key", ""}, {"a b", "", ""}, {"z", "multi\r\nline\r\n", "remark"}}));
  EXPECT_NE(ReadWholeFile(path).find("tovik_res_No.00000002\r\n"), std::string::npos) << "renumbered";

  // Saving again appends a second complete text.
  dict.SaveToTXTFileA(path.c_str());
  // The second text brings its own header and trailer, which the reader skips between the entries.
  // All three entries therefore appear twice, and entry 3 is the empty key again.
  EXPECT_EQ(again.LoadFromTXTFileA(path.c_str()), 6);
  EXPECT_EQ(Eng(again.Entries[3]), "");

  EXPECT_EQ(dict.SaveToTXTFileA(nullptr), 0);
  // A path that cannot be opened gives -1, whereas a null path gives 0. The save does not create
  // missing directories.
  EXPECT_EQ(dict.SaveToTXTFileA(dir.file("no/such/dir/x.txt").c_str()), -1);
  EXPECT_FALSE(FileExists(dir.file("no")));
}

#ifndef _WIN32
// Saves dict in a child process whose files may not grow past limit bytes: a write beyond fails
// (EFBIG, its signal ignored) as on a full disk. The save's result, or nothing when the child died.
std::optional<int> SaveUnderSizeLimit(HMCStringDict& dict, const std::string& path, uint64_t limit) {
  // After the fork the two processes no longer share memory, so the child sends its result back
  // through this pipe.
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  // The child works on a copy of dict, so nothing that the save does there can change the caller's
  // dictionary.
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // save can handle.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    // The limit applies to the child alone, so the test process can go on writing files. The value
    // -100 keeps a limit that could not be set apart from the -1 of a failed save.
    int result = setrlimit(RLIMIT_FSIZE, &size) == 0 ? dict.SaveToTXTFileA(path.c_str()) : -100;
    // _exit skips the exit handlers and buffered output copied from the parent, which would
    // otherwise run or be written twice. The size limit concerns files, so the pipe still takes
    // the result.
    _exit(write(channel[1], &result, sizeof result) == sizeof result ? 0 : 1);
  }
  // While the parent holds a write end itself, its read would never see the end of the pipe and
  // would hang if the child died without an answer.
  close(channel[1]);
  int result = 0;
  const bool got = read(channel[0], &result, sizeof result) == sizeof result;
  close(channel[0]);
  int status = 0;
  // Collects the child so that no zombie is left, and gives the status that tells a clean end from
  // a crash.
  waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

// A save that cannot write all of its text reports -1, and the file is as it was before: absent when
// it did not exist, otherwise cut back to its old bytes, whose dictionary still loads.
TEST(DictTextSave, FailedWriteReportsMinusOneAndLeavesTheFileAsBefore) {
  HMCStringDict earlier;
  HMCStringDict later;
  ASSERT_EQ(earlier.LoadFromTXTBufferA(EntryText(0, "old", "kept", "r").c_str()), 1);
  ASSERT_EQ(later.LoadFromTXTBufferA(EntryText(0, "new", std::string(4000, 'x')).c_str()), 1);
  TempDir dir;
  // A header has the same length whatever the date, so this size holds for later saves of the same
  // dictionary.
  const uint64_t laterSize = SaveToString(later, dir, "later-alone.txt").size();
  // Only its length is used, so any date will do as long as it has the same number of digits.
  const std::string header = "Hollowmere HMCStringDict::SaveToTXTFileA Ver.0.19 2000-01-01 00:00:00\r\n\r\n\r\n";

  struct Case {
    const char* name;
    bool earlierFirst;
    uint64_t room;  // bytes the later save may add to the file
  };
  // The single entry takes 161 + 3 + 4000 = 4164 bytes, so header plus 100 bytes stops the save
  // inside it. With laterSize - 1 just the last byte is missing, which must count as a failure all
  // the same.
  const Case cases[] = {
      {"no file, not even the header fits", false, 0},
      {"no file, the entries do not fit", false, header.size() + 100},
      {"no file, only the trailer does not fit", false, laterSize - 1},
      {"one dictionary, not even the header fits", true, 0},
      {"one dictionary, the entries do not fit", true, header.size() + 100},
      {"one dictionary, only the trailer does not fit", true, laterSize - 1},
      {"one dictionary, room for everything", true, laterSize},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("case" + std::to_string(number++) + ".txt");
    std::string before;
    if (c.earlierFirst) {
      ASSERT_GT(earlier.SaveToTXTFileA(path.c_str()), 0);
      before = ReadWholeFile(path);
    }
    // The limit is on the total file size, not on what one save adds, so the bytes already there
    // are included.
    const std::optional<int> result = SaveUnderSizeLimit(later, path, before.size() + c.room);
    ASSERT_TRUE(result.has_value()) << "the saving child died";
    HMCStringDict reloaded;
    if (c.room >= laterSize) {
      EXPECT_EQ(*result, static_cast<int>(laterSize));
      // One entry from each dictionary: a successful save leaves the earlier text in front.
      EXPECT_EQ(reloaded.LoadFromTXTFileA(path.c_str()), 2);
      continue;
    }
    EXPECT_EQ(*result, -1);
    if (!c.earlierFirst) {
      EXPECT_FALSE(FileExists(path)) << "the file the save made is gone";
      continue;
    }
    EXPECT_EQ(ReadWholeFile(path), before) << "cut back to its old bytes";
    EXPECT_EQ(reloaded.LoadFromTXTFileA(path.c_str()), 1);
    EXPECT_EQ(EntriesOf(reloaded), (std::vector<Triple>{{"old", "kept", "r"}}));
  }
}
#endif

TEST(DictTextReload, AfterBufferLoadAndDeletedFile) {
  TempDir dir;
  const std::string path = dir.file("r.txt");
  WriteWholeFile(path, EntryText(0, "k", "v1"));
  HMCStringDict dict;
  ASSERT_EQ(dict.LoadFromTXTFileA(path.c_str()), 1);
  WriteWholeFile(path, EntryText(0, "k", "v2") + EntryText(1, "m", "w"));
  // No path is passed: the reload takes it from FilePath and so sees the rewritten file.
  EXPECT_EQ(dict.ReloadFromTXTFileA(), 2);
  EXPECT_EQ(Chi(*dict.FindA("k")), "v2");
  EXPECT_STREQ(dict.FilePath, path.c_str());

  std::filesystem::remove(path);
  // Unlike LoadFromTXTFileA on a missing file, a failed reload also drops the contents.
  EXPECT_EQ(dict.ReloadFromTXTFileA(), 0);
  EXPECT_EQ(dict.Count, 0u);
  EXPECT_EQ(dict.FindA("k"), nullptr);

  ASSERT_EQ(dict.LoadFromTXTBufferA(EntryText(0, "k", "v").c_str()), 1);
  EXPECT_EQ(dict.FilePath[0], '\0');
  // The buffer load has cleared the path, so there is nothing to read again. The entry "k" loaded
  // just before is lost in this case too.
  EXPECT_EQ(dict.ReloadFromTXTFileA(), 0);
  EXPECT_EQ(dict.Count, 0u);
  EXPECT_EQ(dict.Entries, nullptr);
}

TEST(DictTextLoad, BufferInsideOwnTextBlock) {
  HMCStringDict dict;
  const std::string text = EntryText(0, "k", "v");
  ASSERT_EQ(dict.LoadFromTXTBufferA(text.c_str()), 1);
  // Reload from the dictionary's own text block: the parse wrote zeros into it, so only the first
  // key survives as text, which holds no marker; the load must neither crash nor read freed memory.
  EXPECT_EQ(dict.LoadFromTXTBufferA(dict.Text), 0);
}

}  // namespace
