/*
 * Computes the slot order of the font file and, from it, the map from game codes to GBK.
 * BuildCodeTable derives the codes by asking Cp932ToUnicode about each candidate, so the result
 * depends on the iconv tables, and its size check rejects a set that does not fit the file layout.
 * BuildCodeMap takes that table and sends each code through Unicode to GBK until two quotas are
 * full.
 */
#include "CodeTable.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "CodePages.h"
#include "fontbuild/FontFileLayout.h"

namespace assets {

namespace {

constexpr uint16_t kFirstKanji = 0x889F;
constexpr size_t kAddedCodes = 108;
constexpr uint32_t kRepeatedSlot = 439;
constexpr uint16_t kRepeatedCode = 0x814D;

bool IsUserDefined(uint16_t code) {
  return code >= 0xF040 && code <= 0xF9FC;
}

}  // namespace

bool HasShiftJisLayout(uint16_t code) {
  const unsigned lead = code >> 8, trail = code & 0xFF;
  const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  return leadOk && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

std::vector<uint16_t> BuildCodeTable() {
  std::set<uint16_t> characters;
  for (uint32_t code = 0x8140; code <= 0xFCFC; ++code) {
    if (HasShiftJisLayout(code) && !IsUserDefined(code) && Cp932ToUnicode(code)) characters.insert(code);
  }
  const auto firstKanji = characters.lower_bound(kFirstKanji);
  // std::prev below needs an element before firstKanji, so an empty lower range must stop here.
  if (firstKanji == characters.begin()) throw std::runtime_error("code page 932 has no codes below 0x889F");
  characters.erase(std::prev(firstKanji));

  std::vector<uint16_t> table(characters.begin(), characters.end());
  size_t added = 0;
  for (uint32_t code = kFirstKanji + 1; code <= 0xFCFC && added < kAddedCodes; ++code) {
    // The erased code lies below this range, so a free code here is one that Cp932ToUnicode gave
    // no character for.
    if (HasShiftJisLayout(code) && !IsUserDefined(code) && !characters.count(code)) {
      table.push_back(static_cast<uint16_t>(code));
      ++added;
    }
  }
  std::sort(table.begin(), table.end());
  // Inserted after the sort, so 0x814D stands out of order here and the codes from slot 439 on
  // move up by one.
  table.insert(table.begin() + kRepeatedSlot, kRepeatedCode);
  if (table.size() != fontfile::kCodeCount) {
    throw std::runtime_error("the code table has " + std::to_string(table.size()) + " slots, not 7832");
  }
  return table;
}

std::vector<std::pair<uint16_t, std::string>> BuildCodeMap(const std::vector<uint16_t>& codeTable) {
  // The set drops the repeated 0x814D, which would otherwise become a duplicate key.
  const std::set<uint16_t> codes(codeTable.begin(), codeTable.end());
  std::vector<std::pair<uint16_t, std::string>> map;
  size_t drawn = 0, unchanged = 0;
  for (const uint16_t code : codes) {
    if (drawn == kDrawnCodes && unchanged == kUnchangedCodes) break;
    const std::optional<char32_t> character = Cp932ToUnicode(code);
    const std::optional<uint16_t> gbk = character ? UnicodeToGbk(*character) : std::nullopt;
    // 0x82A0 becomes U+3042 and then the bytes A4 A2. Once the drawn quota is full, further codes
    // with a GBK form are skipped while the loop still looks for unchanged ones; a code without a
    // character counts as unchanged.
    if (gbk && drawn < kDrawnCodes) {
      map.emplace_back(code, std::string{static_cast<char>(*gbk >> 8), static_cast<char>(*gbk & 0xFF)});
      ++drawn;
    } else if (!gbk && unchanged < kUnchangedCodes) {
      map.emplace_back(code, kNoChange);
      ++unchanged;
    }
  }
  if (drawn != kDrawnCodes || unchanged != kUnchangedCodes) {
    throw std::runtime_error("the code table yields " + std::to_string(drawn) + " drawn and " +
                             std::to_string(unchanged) + " unchanged codes");
  }
  return map;
}

}  // namespace assets
