// Editing in memory: the sorted add, blank inserts and per-field replacements, and the growth of the
// text block and the entry array that they need. Nothing is ever compacted: replaced text stays in
// the block until the next load.
#include <cstring>
#include <new>

#include "dict/DictInternal.h"
#include "dict/HMCStringDict.h"
#include "util/TrimSpaces.h"

using namespace dict_internal;

namespace {

// Entries are added 10,000 at a time; the text block grows by at least a mebibyte for an add.
constexpr uint32_t kEntryGrowth = 10000;
constexpr uint64_t kAddTextGrowth = 0x10000C;
// An added triple: each of its three strings is followed by its zero and three free bytes.
constexpr uint64_t kAddedTripleOverhead = 12;

// The length of a caller's string; one that a 32-bit length cannot hold cannot be stored.
uint32_t StringLength(const char* text) {
  const size_t length = std::strlen(text);
  if (length > 0xFFFFFFFFu) throw std::bad_alloc();
  return static_cast<uint32_t>(length);
}

bool PointsInto(const char* field, const char* block, uint64_t size) {
  return block != nullptr && field >= block && field < block + size;
}

}  // namespace

char* HMCStringDict::MoveText(uint64_t newCapacity) {
  if (newCapacity > 0xFFFFFFFFu) throw std::bad_alloc();
  char* fresh = AllocateBytes(newCapacity + kTextSpareBytes);
  const uint64_t oldSize = static_cast<uint64_t>(TextCapacity) + kTextSpareBytes;
  if (Text != nullptr) std::memcpy(fresh, Text, oldSize);
  // Fields keep their offsets; the blank entries' shared empty string lies elsewhere and stays.
  for (uint32_t i = 0; i < Count; ++i) {
    for (char** field : {&Entries[i].ENG, &Entries[i].CHI, &Entries[i].Remark00}) {
      if (PointsInto(*field, Text, oldSize)) *field = fresh + (*field - Text);
    }
  }
  // The cursors point into the block that is about to go.
  EndTranslation();
  char* old = Text;
  Text = fresh;
  // The free tail of the old block is skipped: appending resumes at its end.
  TextUsed = TextCapacity;
  TextCapacity = static_cast<uint32_t>(newCapacity);
  return old;
}

void HMCStringDict::GrowEntries() {
  HMCStringDictEntry* grown = AllocateEntries(static_cast<uint64_t>(EntryCapacity) + kEntryGrowth);
  if (Count != 0) std::memcpy(grown, Entries, static_cast<size_t>(Count) * sizeof(HMCStringDictEntry));
  FreeBlock(EntryBlock);
  EntryBlock = grown;
  Entries = grown;
  EntryCapacity += kEntryGrowth;
}

HMCStringDictEntry* HMCStringDict::AddA(const char* key, const char* value, const char* remark) {
  if (key == nullptr) return nullptr;
  try {
    // A missing value or remark stands for the key as passed, blanks included.
    if (value == nullptr) value = key;
    if (remark == nullptr) remark = key;
    const uint32_t keyLength = StringLength(key);
    const uint32_t valueLength = StringLength(value);
    const uint32_t remarkLength = StringLength(remark);
    const uint64_t tripleSize =
        static_cast<uint64_t>(keyLength) + valueLength + remarkLength + kAddedTripleOverhead;

    // The caller's strings may lie in the old block, so it lives until they are copied.
    OwnedBlock oldText;
    if (TextUsed + tripleSize >= TextCapacity) {
      oldText.reset(MoveText(TextCapacity + tripleSize - kAddedTripleOverhead + kAddTextGrowth));
    }
    if (static_cast<uint64_t>(Count) + 2 >= EntryCapacity) GrowEntries();

    // The key is trimmed where it is stored; its leading blanks stay behind as free bytes.
    char* stored = Text + TextUsed;
    std::memmove(stored, key, static_cast<size_t>(keyLength) + 1);
    uint32_t engLength = 0;
    char* eng = TrimSpaces(stored, 0, &engLength);

    uint32_t position = 0;
    if (SearchKey(eng, &position)) return &Entries[position];

    char* chi = eng + engLength + 4;
    std::memmove(chi, value, static_cast<size_t>(valueLength) + 1);
    char* note = chi + valueLength + 4;
    std::memmove(note, remark, static_cast<size_t>(remarkLength) + 1);

    std::memmove(&Entries[position + 1], &Entries[position],
                 static_cast<size_t>(Count - position) * sizeof(HMCStringDictEntry));
    Entries[position] = HMCStringDictEntry{eng, chi, note, engLength, valueLength, remarkLength};
    TextUsed = static_cast<uint32_t>(note + remarkLength + 4 - Text);
    TextSize = TextUsed;
    ++Count;
    return &Entries[position];
  } catch (...) {
    return nullptr;
  }
}

uint32_t HMCStringDict::InsertBlankA(uint32_t position) {
  if (static_cast<uint64_t>(Count) + 2 >= EntryCapacity) GrowEntries();
  if (position < Count) {
    std::memmove(&Entries[position + 1], &Entries[position],
                 static_cast<size_t>(Count - position) * sizeof(HMCStringDictEntry));
  } else {
    position = Count;
  }
  Entries[position] = HMCStringDictEntry{SharedEmpty, SharedEmpty, SharedEmpty, 0, 0, 0};
  return ++Count;
}

// One replaceable field of an entry and how the text block grows for it.
struct HMCStringDict::FieldRule {
  char* HMCStringDictEntry::*text;
  uint32_t HMCStringDictEntry::*length;
  uint64_t (*grownCapacity)(uint32_t capacity, uint32_t length);
};

namespace {

// A key replacement doubles the block; a value or remark replacement adds a mebibyte.
uint64_t DoubledCapacity(uint32_t capacity, uint32_t length) {
  return 2 * static_cast<uint64_t>(capacity) + length + 4;
}
uint64_t MebibyteMoreCapacity(uint32_t capacity, uint32_t length) {
  return static_cast<uint64_t>(capacity) + length + 0x100004;
}

}  // namespace

int HMCStringDict::ReplaceField(uint32_t index, const char* text, const FieldRule& rule) {
  // Without entries there is no field to replace.
  if (Count == 0) return 0;
  if (index >= Count) index = Count - 1;
  if (text == nullptr) text = SharedEmpty;
  const uint32_t length = StringLength(text);
  HMCStringDictEntry& entry = Entries[index];
  char*& field = entry.*rule.text;
  uint32_t& fieldLength = entry.*rule.length;

  // A shorter text overwrites the old one in place, unless the old one may be shared with another field.
  if (length < fieldLength && PointsInto(field, Text + SharedTextEnd, TextCapacity - SharedTextEnd)) {
    std::memmove(field, text, static_cast<size_t>(length) + 1);
    fieldLength = length;
    return 1;
  }
  // The text may lie in the old block, so it lives until the text is copied.
  OwnedBlock oldText;
  if (static_cast<uint64_t>(TextUsed) + length + 4 >= TextCapacity) {
    oldText.reset(MoveText(rule.grownCapacity(TextCapacity, length)));
  }
  char* stored = Text + TextUsed;
  std::memmove(stored, text, static_cast<size_t>(length) + 1);
  field = stored;
  fieldLength = length;
  TextUsed += length + 4;
  TextSize = TextUsed;
  return 1;
}

int HMCStringDict::SetENGA(uint32_t index, const char* text) {
  static constexpr FieldRule kRule{&HMCStringDictEntry::ENG, &HMCStringDictEntry::ENGLen, DoubledCapacity};
  return ReplaceField(index, text, kRule);
}

int HMCStringDict::SetCHIA(uint32_t index, const char* text) {
  static constexpr FieldRule kRule{&HMCStringDictEntry::CHI, &HMCStringDictEntry::CHILen,
                                   MebibyteMoreCapacity};
  return ReplaceField(index, text, kRule);
}

int HMCStringDict::SetRemark00A(uint32_t index, const char* text) {
  static constexpr FieldRule kRule{&HMCStringDictEntry::Remark00, &HMCStringDictEntry::Remark00Len,
                                   MebibyteMoreCapacity};
  return ReplaceField(index, text, kRule);
}
