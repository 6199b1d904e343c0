/*
 * Works out which GBK character each slot of a font file draws and keeps the answer both ways, by
 * slot and by character. Load runs the global CharacterForSlot once over the whole code table,
 * with a code map it throws away afterwards and a variant map it keeps. The lookups then read the
 * finished tables, and SlotShowing goes back to the variant map only for a character that no slot
 * draws itself.
 */
#include "fontbuild/CodeMaps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dict/HMCStringDict.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/Messages.h"
#include "platform/Win32.h"

namespace {

// The bytes are read as unsigned, since a plain char above 0x7F may be negative and would spoil
// the sum. The bytes B0 A1 give 176 × 256 + 161 = 0xB0A1; an empty entry gives 0, which the
// callers take as "draws nothing".
uint32_t CharacterCode(const HMCStringDictEntry& entry) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(entry.CHI);
  if (entry.CHILen >= 2) return bytes[0] * 256u + bytes[1];
  if (entry.CHILen == 1) return bytes[0];
  return 0;
}

// The variant of a double-byte character (two bytes and a zero), when it is one too.
const HMCStringDictEntry* DoubleByteVariant(HMCStringDict& variantMap, const char* character) {
  const HMCStringDictEntry* variant = variantMap.FindA(character);
  return variant != nullptr && variant->CHILen >= 2 ? variant : nullptr;
}

// A text longer than any the dictionary takes stays too long for it.
int LoadText(HMCStringDict& dict, std::string_view text) {
  const auto size = static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
  return dict.LoadFromTXTBufferA(text.data(), size);
}

}  // namespace

uint32_t CharacterForSlot(const uint8_t* codeTable, uint32_t slot, HMCStringDict& codeMap,
                          HMCStringDict& variantMap) {
  // The code table holds the trail byte first; the map's keys lead byte first.
  const uint8_t* codeBytes = codeTable + 2 * slot;
  // Table bytes A1 B0 become the key B0 A1. The closing zero is needed because FindA takes the key
  // as a string.
  const char key[3] = {static_cast<char>(codeBytes[1]), static_cast<char>(codeBytes[0]), '\0'};
  HMCStringDictEntry* mapped = codeMap.FindA(key);
  if (mapped == nullptr || lstrcmpiA(mapped->CHI, messages::kNoChange) == 0) return 0;
  // Only whole double-byte characters are copied, never past a string.
  if (mapped->CHILen >= 2) {
    if (const HMCStringDictEntry* variant = DoubleByteVariant(variantMap, mapped->CHI)) {
      // Both strings hold at least two bytes here, so the copy overwrites the character in place
      // and leaves the entry's length as it was.
      std::memcpy(mapped->CHI, variant->CHI, 2);
    }
  }
  return CharacterCode(*mapped);
}

CodeMaps::CodeMaps() : variantMap_(std::make_unique<HMCStringDict>()) {}
CodeMaps::~CodeMaps() = default;

std::unique_ptr<const CodeMaps> CodeMaps::Load(std::span<const uint8_t> fontFile, std::string_view codeMapText,
                                               std::string_view variantMapText) {
  // Each code takes two bytes, and CharacterForSlot checks no bounds itself, so the whole table
  // must fit before the loop starts.
  if (fontFile.size() < fontfile::kCodeTableOffset + 2 * fontfile::kCodeCount) return nullptr;
  // The code map is a copy of our own: the rule writes variants into it.
  HMCStringDict codeMap;
  if (LoadText(codeMap, codeMapText) <= 0) return nullptr;
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  std::unique_ptr<CodeMaps> maps(new CodeMaps());
  // A variant map that yields nothing does not fail the load; the caller learns of it from
  // HasVariants.
  LoadText(*maps->variantMap_, variantMapText);
  const uint8_t* codeTable = fontFile.data() + fontfile::kCodeTableOffset;
  maps->characters_.resize(fontfile::kCodeCount);
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    const uint32_t character = ::CharacterForSlot(codeTable, slot, codeMap, *maps->variantMap_);
    maps->characters_[slot] = character;
    // emplace leaves an existing key alone, so with slots taken in rising order the lowest slot of
    // a character stays.
    if (character != 0) maps->firstSlot_.emplace(character, slot);
  }
  return maps;
}

const CodeMaps* CodeMaps::Carried() {
  // The carried data never changes while the program runs.
  static const std::unique_ptr<const CodeMaps> carried = [] {
    const std::string_view font = CarriedData(kFontFileResource);
    return Load({reinterpret_cast<const uint8_t*>(font.data()), font.size()}, CarriedData(kCodeMapResource),
                CarriedData(kVariantMapResource));
  }();
  return carried.get();
}

uint32_t CodeMaps::CharacterForSlot(uint32_t slot) const {
  return slot < characters_.size() ? characters_[slot] : 0;
}

std::vector<uint32_t> CodeMaps::MappedSlots() const {
  std::vector<uint32_t> slots;
  for (uint32_t slot = 0; slot < characters_.size(); ++slot) {
    if (characters_[slot] != 0) slots.push_back(slot);
  }
  return slots;
}

std::vector<uint32_t> CodeMaps::Characters() const {
  std::vector<uint32_t> characters;
  for (const auto& [character, slot] : firstSlot_) characters.push_back(character);
  return characters;
}

bool CodeMaps::HasVariants() const { return variantMap_->Count > 0; }

std::optional<uint32_t> CodeMaps::SlotShowing(uint32_t gbkCode) const {
  // A double-byte GBK code has a lead byte of at least 0x81, so single-byte codes, 0 and anything
  // wider than two bytes are turned away before a key is made of them.
  if (gbkCode < 0x8100 || gbkCode > 0xFFFF) return std::nullopt;
  if (const auto own = firstSlot_.find(gbkCode); own != firstSlot_.end()) return own->second;
  const char character[3] = {static_cast<char>(gbkCode >> 8), static_cast<char>(gbkCode & 0xFF), '\0'};
  if (const HMCStringDictEntry* variant = DoubleByteVariant(*variantMap_, character)) {
    if (const auto found = firstSlot_.find(CharacterCode(*variant)); found != firstSlot_.end())
      return found->second;
  }
  return std::nullopt;
}
