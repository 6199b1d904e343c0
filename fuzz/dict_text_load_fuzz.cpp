// Loads arbitrary bytes as a dictionary text; what loads must be consistent, searchable, and come
// back unchanged through a save and a load.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "dict/HMCStringDict.h"

namespace {

struct Triple {
  std::string eng, chi, remark;
  bool operator==(const Triple&) const = default;
};

std::vector<Triple> EntriesOf(const HMCStringDict& dict) {
  std::vector<Triple> out;
  for (uint32_t i = 0; i < dict.Count; ++i) {
    const HMCStringDictEntry& e = dict.Entries[i];
    out.push_back(
        {fuzz::Field(e.ENG, e.ENGLen), fuzz::Field(e.CHI, e.CHILen), fuzz::Field(e.Remark00, e.Remark00Len)});
  }
  return out;
}

// A string that holds marker text may read back differently; the format cannot carry it.
bool CarriesMarkerText(const std::vector<Triple>& entries) {
  for (const Triple& t : entries) {
    for (const std::string* s : {&t.eng, &t.chi, &t.remark}) {
      if (s->find("tovik_res_") != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  HMCStringDict dict;
  const int loaded = dict.LoadFromTXTBufferA(text.c_str());
  fuzz::CheckDictionary(dict);
  FUZZ_CHECK(loaded == 0 || static_cast<uint32_t>(loaded) == dict.Count);
  FUZZ_CHECK(dict.FilePath[0] == '\0');

  // The loader neither checks nor sorts the order, so lookups only have to stay inside the table.
  for (uint32_t i = 0; i < dict.Count && i < 64; ++i) {
    const int index = dict.FindIndexA(dict.Entries[i].ENG);
    FUZZ_CHECK(index >= 0 && static_cast<uint32_t>(index) <= dict.Count);
    dict.FindA(dict.Entries[i].ENG);
  }

  const std::vector<Triple> entries = EntriesOf(dict);
  if (loaded > 0 && !CarriesMarkerText(entries)) {
    const std::string& path = fuzz::ScratchFile();
    unlink(path.c_str());
    FUZZ_CHECK(dict.SaveToTXTFileA(path.c_str()) > 0);
    HMCStringDict again;
    FUZZ_CHECK(again.LoadFromTXTFileA(path.c_str()) == loaded);
    FUZZ_CHECK(EntriesOf(again) == entries);
  }
  return 0;
}
