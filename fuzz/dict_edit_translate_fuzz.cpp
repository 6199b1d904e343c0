// Drives a dictionary through a sequence of edits, loads, lookups and translation pieces chosen by
// the input, and compares it after every step with a plain model of its entries.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "dict/HMCStringDict.h"

namespace {

// The model's copy of one entry. Member order matters: the initializer in Add fills eng, chi and
// remark by position.
struct Triple {
  std::string eng, chi, remark;
};

// std::string compares bytes as unsigned and puts a proper prefix first: the dictionary's key order.
bool StrictlyAscending(const std::vector<Triple>& model) {
  // Starting at 1 lets an empty or one-entry model count as ordered. Equal neighbours fail, so two
  // blank entries already switch off the order-dependent checks in Add and Look.
  for (size_t i = 1; i < model.size(); ++i) {
    if (!(model[i - 1].eng < model[i].eng)) return false;
  }
  return true;
}

// Strips spaces only; tabs and inner spaces stay. For "  a b " first is 2 and the last non-blank
// is 4, so three characters from 2 give "a b".
std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A string as the dictionary sees it: up to its first zero.
std::string CString(FuzzedDataProvider& in, size_t maxLength) {
  return std::string(in.ConsumeRandomLengthString(maxLength).c_str());
}

void CheckAgainstModel(const HMCStringDict& dict, const std::vector<Triple>& model) {
  FUZZ_CHECK(dict.Count == model.size());
  for (uint32_t i = 0; i < dict.Count; ++i) {
    const HMCStringDictEntry& e = dict.Entries[i];
    FUZZ_CHECK(fuzz::Field(e.ENG, e.ENGLen) == model[i].eng);
    FUZZ_CHECK(fuzz::Field(e.CHI, e.CHILen) == model[i].chi);
    FUZZ_CHECK(fuzz::Field(e.Remark00, e.Remark00Len) == model[i].remark);
  }
}

void Add(FuzzedDataProvider& in, HMCStringDict& dict, std::vector<Triple>& model) {
  const std::string key = CString(in, 24);
  const bool withValue = in.ConsumeBool();
  const bool withRemark = in.ConsumeBool();
  // A null value or remark must come out as the key exactly as passed, blanks included: adding " a
  // " with nulls gives key "a" and value " a ".
  const std::string value = withValue ? CString(in, 24) : key;
  const std::string remark = withRemark ? CString(in, 24) : key;
  // Order and count have to be taken before AddA, which may change both.
  const bool ordered = StrictlyAscending(model);
  const uint32_t count = dict.Count;
  const HMCStringDictEntry* added =
      dict.AddA(key.c_str(), withValue ? value.c_str() : nullptr, withRemark ? remark.c_str() : nullptr);
  FUZZ_CHECK(added != nullptr);
  const size_t index = static_cast<size_t>(added - dict.Entries);
  const std::string eng = TrimBlanks(key);
  // Only strictly ascending keys have one predictable place for the new key. Otherwise the
  // reported index is accepted and just checked for consistency below.
  if (ordered) {
    const auto at = std::lower_bound(model.begin(), model.end(), eng,
                                     [](const Triple& t, const std::string& k) { return t.eng < k; });
    FUZZ_CHECK(index == static_cast<size_t>(at - model.begin()));
  }
  // An unchanged count means the key was found. The model then keeps its old value and remark, so
  // an overwrite by AddA would show up in CheckAgainstModel.
  if (dict.Count == count) {
    FUZZ_CHECK(index < model.size() && model[index].eng == eng);
  } else {
    FUZZ_CHECK(dict.Count == count + 1 && index <= model.size());
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), Triple{eng, value, remark});
  }
}

// Sets one field in place, untrimmed, with null stored as an empty string. A changed key is not
// moved, so this can leave the table out of order.
void Replace(FuzzedDataProvider& in, HMCStringDict& dict, std::vector<Triple>& model, int field) {
  const uint32_t index = in.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(model.size()) + 1);
  const bool withText = in.ConsumeBool();
  const std::string text = withText ? CString(in, 24) : "";
  const char* passed = withText ? text.c_str() : nullptr;
  const int result = field == 0   ? dict.SetENGA(index, passed)
                     : field == 1 ? dict.SetCHIA(index, passed)
                                  : dict.SetRemark00A(index, passed);
  if (model.empty()) {
    FUZZ_CHECK(result == 0);
    return;
  }
  FUZZ_CHECK(result == 1);
  // An index past the end addresses the last entry: with three entries, index 4 becomes 2.
  Triple& t = model[std::min<size_t>(index, model.size() - 1)];
  (field == 0 ? t.eng : field == 1 ? t.chi : t.remark) = text;
}

// Loads a text of a few generated entries; without CR no string can hold a marker.
void LoadText(FuzzedDataProvider& in, HMCStringDict& dict, std::vector<Triple>& model) {
  const size_t entries = in.ConsumeIntegralInRange<size_t>(0, 4);
  std::string text = "header without entries";
  std::vector<Triple> loaded;
  for (size_t i = 0; i < entries; ++i) {
    Triple t;
    for (std::string* s : {&t.eng, &t.chi, &t.remark}) {
      *s = CString(in, 16);
      s->erase(std::remove(s->begin(), s->end(), '\r'), s->end());
    }
    text += "\r\ntovik_res_No.0\r\ntovik_res_ENG_Start\r\n" + t.eng +
            "\r\ntovik_res_ENG_End\r\ntovik_res_CHI_Start\r\n" + t.chi +
            "\r\ntovik_res_CHI_End\r\ntovik_res_Remark00_Start\r\n" + t.remark +
            "\r\ntovik_res_Remark00_End\r\n";
    loaded.push_back(t);
  }
  // With zero entries the load must return 0 and still drop the old ones, since the model becomes
  // empty too. Keys arrive in generated order, possibly unsorted, untrimmed or repeated.
  FUZZ_CHECK(dict.LoadFromTXTBufferA(text.c_str()) == static_cast<int>(entries));
  model = loaded;
}

void Translate(FuzzedDataProvider& in, HMCStringDict& dict) {
  const std::string piece = CString(in, 8);
  const uint32_t size = in.ConsumeIntegralInRange<uint32_t>(0, 40);
  char out[41];
  std::memset(out, 'U', sizeof out);
  // Size 0 goes with a null buffer and must give 0, because the length check below cannot hold for
  // it. The buffer is one byte longer than the largest size, so a result of 0 is also checked for
  // a write just past the end.
  const int result = dict.TranslatePieceA(piece.c_str(), size == 0 ? nullptr : out, size);
  FUZZ_CHECK(result >= 0 && result <= 2);
  if (result == 0) {
    for (char c : out) FUZZ_CHECK(c == 'U');
  } else {
    FUZZ_CHECK(strnlen(out, size) < size);
  }
}

void Look(FuzzedDataProvider& in, HMCStringDict& dict, const std::vector<Triple>& model) {
  const std::string key = CString(in, 24);
  const HMCStringDictEntry* found = dict.FindA(key.c_str());
  const int index = dict.FindIndexA(key.c_str());
  // Without a table the index is -1; with one it may equal the entry count, the place after the
  // last entry.
  if (dict.Entries == nullptr) {
    FUZZ_CHECK(index == -1 && found == nullptr);
  } else {
    FUZZ_CHECK(index >= 0 && index <= static_cast<int>(model.size()));
  }
  if (StrictlyAscending(model)) {
    const std::string eng = TrimBlanks(key);
    // A plain linear scan gives an answer that does not depend on how the dictionary searches.
    const auto at = std::find_if(model.begin(), model.end(), [&](const Triple& t) { return t.eng == eng; });
    FUZZ_CHECK((found != nullptr) == (at != model.end()));
    if (found != nullptr) FUZZ_CHECK(found - dict.Entries == at - model.begin());
  }
  const uint32_t number = in.ConsumeIntegral<uint32_t>();
  dict.FindByNumberA(number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  HMCStringDict dict;
  std::vector<Triple> model;
  // Choosing a step uses up input, so the loop ends. A step that runs out midway gets empty
  // strings and lowest values and still completes.
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 8)) {
      case 0:
      case 1:
        Add(in, dict, model);
        break;
      case 2: {
        const uint32_t position =
            in.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(model.size()) + 1);
        // InsertBlankA returns the new count and clamps the position: with two entries, position 3
        // inserts at 2.
        FUZZ_CHECK(dict.InsertBlankA(position) == model.size() + 1);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(position, model.size())),
                     Triple{});
        break;
      }
      case 3:
        Replace(in, dict, model, in.ConsumeIntegralInRange<int>(0, 2));
        break;
      case 4:
        LoadText(in, dict, model);
        break;
      case 5:
      case 6:
      case 7:
        Translate(in, dict);
        break;
      case 8:
        Look(in, dict, model);
        break;
    }
    // Structure comes first: the model comparison reads each field through the pointer and length
    // checked here.
    fuzz::CheckDictionary(dict);
    CheckAgainstModel(dict, model);
  }
  return 0;
}
