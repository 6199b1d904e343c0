// Which character each code slot of a game font file stands for: the code map, then the variant map.
// The glyph pass applies the rule to its own copy of the maps; everything else reads one CodeMaps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class HMCStringDict;

// The rule, in the glyph pass's own form: the code map's value for the slot's code (nothing for
// "!!!no_change!!!"), replaced by its variant when both are whole double-byte characters. The variant is
// written into the code map's entry, so a later slot with the same code finds it there. The character as
// a GBK code (lead × 256 + trail); 0 when the slot draws nothing.
uint32_t CharacterForSlot(const uint8_t* codeTable, uint32_t slot, HMCStringDict& codeMap,
                          HMCStringDict& variantMap);

// The two maps applied once to a font file's code table, then only read.
class CodeMaps {
 public:
  // The maps (dictionary text, GBK) over the code table of fontFile. Null when the file is too short to
  // hold its code table or the code map has no entry.
  static std::unique_ptr<const CodeMaps> Load(std::span<const uint8_t> fontFile, std::string_view codeMapText,
                                              std::string_view variantMapText);
  // The carried font file and maps, loaded on first use; null when the program carries none.
  static const CodeMaps* Carried();

  ~CodeMaps();
  CodeMaps(const CodeMaps&) = delete;
  CodeMaps& operator=(const CodeMaps&) = delete;

  // The character slot stands for, as the glyph pass draws it; 0 when it draws nothing or is no slot.
  uint32_t CharacterForSlot(uint32_t slot) const;
  // The slots that draw a character, in slot order.
  std::vector<uint32_t> MappedSlots() const;
  // The characters drawn, ascending, once each.
  std::vector<uint32_t> Characters() const;
  // Whether the variant map holds any entry (a pass refuses one that holds none).
  bool HasVariants() const;
  // The first slot that draws a double-byte character (GBK code), else the first that draws its variant
  // (a traditional or Japanese form is shown by its simplified one). Nothing when no slot does.
  std::optional<uint32_t> SlotShowing(uint32_t gbkCode) const;

 private:
  CodeMaps();
  std::vector<uint32_t> characters_;           // by slot
  std::map<uint32_t, uint32_t> firstSlot_;     // character → the first slot that draws it
  std::unique_ptr<HMCStringDict> variantMap_;  // only looked up
};
