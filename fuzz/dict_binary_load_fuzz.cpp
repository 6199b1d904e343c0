// Loads arbitrary bytes as a binary image through a file. A load that succeeds must match the
// image's records string for string; one that fails leaves the dictionary empty. Edits afterwards
// must not disturb the other entries, even where the image shares strings between them.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "dict/HMCStringDict.h"

namespace {

uint32_t Word(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The number FindByNumberA reads from a key: its first four bytes, little-endian, zeros past its end.
uint32_t KeyNumber(const HMCStringDictEntry& entry) {
  uint32_t number = 0;
  for (uint32_t b = 0; b < entry.ENGLen && b < 4; ++b) {
    number |= static_cast<uint32_t>(static_cast<unsigned char>(entry.ENG[b])) << (8 * b);
  }
  return number;
}

void WriteScratch(const uint8_t* data, size_t size) {
  const int fd = open(fuzz::ScratchFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, data, size) == static_cast<ssize_t>(size));
  close(fd);
}

std::vector<std::string> Snapshot(const HMCStringDict& dict) {
  std::vector<std::string> fields;
  for (uint32_t i = 0; i < dict.Count; ++i) {
    const HMCStringDictEntry& e = dict.Entries[i];
    fields.push_back(fuzz::Field(e.ENG, e.ENGLen));
    fields.push_back(fuzz::Field(e.CHI, e.CHILen));
    fields.push_back(fuzz::Field(e.Remark00, e.Remark00Len));
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratch(data, size);
  HMCStringDict dict;
  // Something to replace: a failed load must leave nothing of it.
  dict.LoadFromTXTBufferA(
      "\r\ntovik_res_No.0\r\ntovik_res_ENG_Start\r\nold\r\ntovik_res_ENG_End\r\n"
      "tovik_res_CHI_Start\r\nv\r\ntovik_res_CHI_End\r\n"
      "tovik_res_Remark00_Start\r\n\r\ntovik_res_Remark00_End\r\n");
  const int loaded = dict.LoadFromBINFileA(fuzz::ScratchFile().c_str());
  fuzz::CheckDictionary(dict);

  if (dict.Text == nullptr) {
    FUZZ_CHECK(loaded == 0 && dict.Count == 0 && dict.Entries == nullptr);
    return 0;
  }
  // Loaded: the header and every record are in the file, and each field is the record's string.
  FUZZ_CHECK(size >= 8 && Word(data) == 1);
  const uint32_t count = Word(data + 4);
  FUZZ_CHECK(static_cast<uint32_t>(loaded) == count && dict.Count == count);
  FUZZ_CHECK(8 + 24 * static_cast<uint64_t>(count) <= size);
  FUZZ_CHECK(dict.TextSize == size && dict.TextCapacity == size && dict.TextUsed == size);
  const uint8_t* text = data + 8 + 24 * static_cast<uint64_t>(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = data + 8 + 24 * static_cast<uint64_t>(i);
    const HMCStringDictEntry& e = dict.Entries[i];
    const char* fields[3] = {e.ENG, e.CHI, e.Remark00};
    const uint32_t lengths[3] = {e.ENGLen, e.CHILen, e.Remark00Len};
    for (int f = 0; f < 3; ++f) {
      FUZZ_CHECK(static_cast<uint64_t>(fields[f] - dict.Text) == Word(record + 4 * f));
      FUZZ_CHECK(lengths[f] == Word(record + 12 + 4 * f));
      FUZZ_CHECK(std::memcmp(fields[f], text + Word(record + 4 * f), lengths[f] + 1) == 0);
    }
  }

  // Lookups by number find entries whose key starts with that number, when they find one.
  for (uint32_t i = 0; i < count && i < 16; ++i) {
    const uint32_t number = KeyNumber(dict.Entries[i]);
    const HMCStringDictEntry* found = dict.FindByNumberA(number);
    FUZZ_CHECK(found == nullptr || KeyNumber(*found) == number);
    dict.FindA(dict.Entries[i].ENG);
  }

  // Shortening one entry's fields leaves every other entry as it was.
  if (count > 0) {
    std::vector<std::string> before = Snapshot(dict);
    dict.SetRemark00A(0, "");
    dict.SetCHIA(0, "");
    dict.SetENGA(0, "");
    fuzz::CheckDictionary(dict);
    std::vector<std::string> after = Snapshot(dict);
    before.erase(before.begin(), before.begin() + 3);
    after.erase(after.begin(), after.begin() + 3);
    FUZZ_CHECK(before == after);
  }
  return 0;
}
