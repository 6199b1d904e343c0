// Checks shared by the dictionary fuzz targets: a failed check reports where and aborts, which
// libFuzzer records as a crash with its input.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dict/HMCStringDict.h"

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace fuzz {

// Bytes every text block carries beyond TextCapacity.
constexpr uint64_t kSpareBytes = 4;

inline bool InTextBlock(const HMCStringDict& dict, const char* at) {
  return dict.Text != nullptr && at >= dict.Text && at < dict.Text + dict.TextCapacity + kSpareBytes;
}

// A field points at the shared empty string or into the text block, with its zero where its length says.
inline void CheckField(const HMCStringDict& dict, const char* text, uint32_t length) {
  if (text == HMCStringDict::SharedEmpty) {
    FUZZ_CHECK(length == 0);
    return;
  }
  FUZZ_CHECK(InTextBlock(dict, text));
  FUZZ_CHECK(InTextBlock(dict, text + length));
  FUZZ_CHECK(text[length] == '\0');
}

inline void CheckDictionary(const HMCStringDict& dict) {
  FUZZ_CHECK(dict.Count <= dict.EntryCapacity);
  FUZZ_CHECK(dict.TextUsed <= dict.TextCapacity);
  FUZZ_CHECK(dict.Count == 0 || dict.Entries != nullptr);
  FUZZ_CHECK(dict.Entries == nullptr || dict.Entries == dict.EntryBlock);
  for (uint32_t i = 0; i < dict.Count; ++i) {
    const HMCStringDictEntry& e = dict.Entries[i];
    CheckField(dict, e.ENG, e.ENGLen);
    CheckField(dict, e.CHI, e.CHILen);
    CheckField(dict, e.Remark00, e.Remark00Len);
  }
  // The cursors point into the live text block, or at the shared empty string (idle, or a blank
  // entry's field).
  for (const char* cursor : {dict.CursorKey, dict.CursorValue}) {
    FUZZ_CHECK(cursor == HMCStringDict::SharedEmpty || InTextBlock(dict, cursor));
  }
}

inline std::string Field(const char* text, uint32_t length) {
  return std::string(text, length);
}

// A file of this process's own under the temporary directory, removed at exit.
inline const std::string& ScratchFile() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velmora-fuzz-" +
           std::to_string(getpid());
  }();
  static const bool removeAtExit = std::atexit([] { unlink(ScratchFile().c_str()); }) == 0;
  (void)removeAtExit;
  return path;
}

}  // namespace fuzz
