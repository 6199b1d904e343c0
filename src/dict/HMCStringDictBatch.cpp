// The batch add: what AddA does entry by entry, with the entry array sorted and merged once.
//
// The batch is planned before anything changes: which keys are new (the first of each key in the
// batch, unless the table has it), where AddA would have put each string, and how far the two blocks
// would have grown. The text block is then grown once to its final capacity and the strings are laid
// out exactly where the adds one by one would have laid them, so the result is the same dictionary,
// byte for byte; only the entry array is built differently, by one merge instead of a tail move per key.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "dict/DictInternal.h"
#include "dict/HMCStringDict.h"
#include "util/TrimSpaces.h"

using namespace dict_internal;

namespace {

// The growth rules of AddA, which the plan follows step by step.
constexpr uint32_t kEntryGrowth = 10000;
constexpr uint64_t kAddTextGrowth = 0x10000C;
constexpr uint64_t kAddedTripleOverhead = 12;

uint32_t StringLength(const char* text) {
  const size_t length = std::strlen(text);
  if (length > 0xFFFFFFFFu) throw std::bad_alloc();
  return static_cast<uint32_t>(length);
}

// One entry of the batch: its lengths, its key without blanks, and where AddA would store it.
struct BatchItem {
  uint32_t keyLength = 0;
  uint32_t valueLength = 0;
  uint32_t remarkLength = 0;
  uint32_t leadingBlanks = 0;  // before the trimmed key; 0 for a key of blanks only, stored at its start
  uint32_t trimmedLength = 0;
  uint32_t at = 0;       // offset in the text block where the key is copied
  bool present = false;  // a non-null key
  bool added = false;    // the first of its key, and not in the table before
};

// The key as TrimSpaces in its advancing mode leaves it: trailing blanks cut, leading ones skipped.
void TrimmedSpan(const char* key, uint32_t length, BatchItem* item) {
  uint32_t end = length;
  while (end > 0 && key[end - 1] == ' ') --end;
  uint32_t begin = 0;
  if (end != 0) {
    while (key[begin] == ' ') ++begin;
  }
  item->leadingBlanks = begin;
  item->trimmedLength = end - begin;
}

// The first eight bytes of a key, big-endian and zero-padded: comparing these orders keys as CompareKey
// does, since a key holds no zero byte.
uint64_t KeyPrefix(std::string_view key) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i) {
    prefix <<= 8;
    if (i < key.size()) prefix |= static_cast<unsigned char>(key[i]);
  }
  return prefix;
}

// CompareKey's order between a stored key and a trimmed key of the batch: <0, 0 or >0.
int CompareStored(const char* stored, std::string_view key) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(stored != nullptr ? stored : "");
  for (size_t i = 0;; ++i) {
    if (i == key.size()) return bytes[i] == 0 ? 0 : 1;
    const auto wanted = static_cast<unsigned char>(key[i]);
    if (bytes[i] != wanted) return bytes[i] < wanted ? -1 : 1;
  }
}

// The batch as AddA sees it: a missing value or remark stands for the key as passed.
struct BatchInput {
  const char* const* keys;
  const char* const* values;
  const char* const* remarks;
  const char* value(uint32_t i) const {
    return values != nullptr && values[i] != nullptr ? values[i] : keys[i];
  }
  const char* remark(uint32_t i) const {
    return remarks != nullptr && remarks[i] != nullptr ? remarks[i] : keys[i];
  }
};

struct SortKey {
  uint64_t prefix;
  uint32_t index;
};

// The batch's entries, and its non-null keys in CompareKey's order; equal keys in the batch's order.
struct SortedBatch {
  std::vector<BatchItem> items;
  std::vector<SortKey> order;
  const BatchInput& input;

  std::string_view Key(uint32_t i) const {
    return std::string_view(input.keys[i] + items[i].leadingBlanks, items[i].trimmedLength);
  }

  SortedBatch(const BatchInput& batch, uint32_t count) : items(count), input(batch) {
    order.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      if (batch.keys[i] == nullptr) continue;
      BatchItem& item = items[i];
      item.present = true;
      item.keyLength = StringLength(batch.keys[i]);
      item.valueLength = StringLength(batch.value(i));
      item.remarkLength = StringLength(batch.remark(i));
      TrimmedSpan(batch.keys[i], item.keyLength, &item);
      order.push_back(SortKey{KeyPrefix(Key(i)), i});
    }
    std::sort(order.begin(), order.end(), [this](const SortKey& a, const SortKey& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      const std::string_view left = Key(a.index);
      const std::string_view right = Key(b.index);
      const int rest = left.substr(std::min<size_t>(8, left.size()))
                           .compare(right.substr(std::min<size_t>(8, right.size())));
      return rest != 0 ? rest < 0 : a.index < b.index;
    });
  }

  // Marks the new keys: the first of each in the batch, unless the table (in its order) holds it
  // already. Returns their number.
  uint32_t MarkNewKeys(const HMCStringDictEntry* entries, uint32_t count) {
    uint32_t added = 0;
    uint32_t existing = 0;
    for (size_t k = 0; k < order.size(); ++k) {
      const std::string_view key = Key(order[k].index);
      if (k > 0 && order[k - 1].prefix == order[k].prefix && Key(order[k - 1].index) == key) continue;
      while (existing < count && CompareStored(entries[existing].ENG, key) < 0) ++existing;
      if (existing < count && CompareStored(entries[existing].ENG, key) == 0) continue;
      items[order[k].index].added = true;
      ++added;
    }
    return added;
  }
};

// The counters of the two blocks, followed through the batch as AddA moves them.
struct BlockCounters {
  uint64_t textCapacity, textUsed, textSize, entryCapacity, entryCount;
  bool textMoves;
};

// Where each string goes and how the blocks grow, as AddA decides it one entry after the other.
// Throws std::bad_alloc when a block would outgrow what AddA can have.
void PlanLayout(std::vector<BatchItem>& items, BlockCounters& blocks) {
  for (BatchItem& item : items) {
    if (!item.present) continue;
    const uint64_t tripleSize =
        static_cast<uint64_t>(item.keyLength) + item.valueLength + item.remarkLength + kAddedTripleOverhead;
    if (blocks.textUsed + tripleSize >= blocks.textCapacity) {
      const uint64_t grown = blocks.textCapacity + tripleSize - kAddedTripleOverhead + kAddTextGrowth;
      if (grown > 0xFFFFFFFFu) throw std::bad_alloc();
      blocks.textUsed = blocks.textCapacity;  // the free tail of the old block is skipped
      blocks.textCapacity = grown;
      blocks.textMoves = true;
    }
    if (blocks.entryCount + 2 >= blocks.entryCapacity) {
      blocks.entryCapacity += kEntryGrowth;
      EntryArrayBytes(blocks.entryCapacity);  // throws when it cannot be had
    }
    item.at = static_cast<uint32_t>(blocks.textUsed);
    if (item.added) {
      blocks.textUsed += item.leadingBlanks + static_cast<uint64_t>(item.trimmedLength) + item.valueLength +
                         item.remarkLength + kAddedTripleOverhead;
      blocks.textSize = blocks.textUsed;
      ++blocks.entryCount;
    }
  }
}

}  // namespace

int HMCStringDict::AddManyA(const char* const* keys, const char* const* values, const char* const* remarks,
                            uint32_t count) {
  if (count == 0) return 0;
  if (keys == nullptr) return -1;
  try {
    const BatchInput input{keys, values, remarks};
    SortedBatch batch(input, count);
    const uint32_t addedCount = batch.MarkNewKeys(Entries, Count);
    BlockCounters blocks{TextCapacity, TextUsed, TextSize, EntryCapacity, Count, false};
    PlanLayout(batch.items, blocks);

    // Every block is had before the dictionary changes; the text block move is the last thing that may fail.
    OwnedBlock addedBlock(reinterpret_cast<char*>(AllocateEntriesUninitialized(addedCount)));
    auto* added = reinterpret_cast<HMCStringDictEntry*>(addedBlock.get());
    OwnedBlock grownEntries;
    if (blocks.entryCapacity != EntryCapacity) {
      grownEntries.reset(reinterpret_cast<char*>(AllocateEntries(blocks.entryCapacity)));
    }
    // The caller's strings may lie in the old block, so it lives until they are copied.
    OwnedBlock oldText;
    if (blocks.textMoves) oldText.reset(MoveText(blocks.textCapacity));

    // The strings, in the batch's order: a repeated key is copied and trimmed too, as AddA does before
    // it searches, so that even the free bytes come out the same.
    for (uint32_t i = 0; i < count; ++i) {
      const BatchItem& item = batch.items[i];
      if (!item.present) continue;
      char* stored = Text + item.at;
      std::memmove(stored, keys[i], static_cast<size_t>(item.keyLength) + 1);
      TrimSpaces(stored, 0);
      if (!item.added) continue;
      char* chi = stored + item.leadingBlanks + item.trimmedLength + 4;
      std::memmove(chi, input.value(i), static_cast<size_t>(item.valueLength) + 1);
      std::memmove(chi + item.valueLength + 4, input.remark(i), static_cast<size_t>(item.remarkLength) + 1);
    }
    uint32_t next = 0;
    for (const SortKey& key : batch.order) {
      const BatchItem& item = batch.items[key.index];
      if (!item.added) continue;
      char* eng = Text + item.at + item.leadingBlanks;
      char* chi = eng + item.trimmedLength + 4;
      added[next++] = HMCStringDictEntry{
          eng, chi, chi + item.valueLength + 4, item.trimmedLength, item.valueLength, item.remarkLength};
    }

    // One merge of the table and the new entries; a new key goes behind an equal one of the table.
    const auto sortsBefore = [this](const HMCStringDictEntry& a, const HMCStringDictEntry& b) {
      return CompareKey(a.ENG, b.ENG) == kKeySortsBefore;
    };
    if (grownEntries) {
      auto* merged = reinterpret_cast<HMCStringDictEntry*>(grownEntries.get());
      std::merge(Entries, Entries + Count, added, added + addedCount, merged, sortsBefore);
      FreeBlock(EntryBlock);
      EntryBlock = Entries = reinterpret_cast<HMCStringDictEntry*>(grownEntries.release());
      EntryCapacity = static_cast<uint32_t>(blocks.entryCapacity);
    } else {
      // From the back, in place: the array has room for all of them.
      uint32_t old = Count;
      uint32_t fresh = addedCount;
      uint32_t to = Count + addedCount;
      while (fresh > 0) {
        if (old > 0 && sortsBefore(added[fresh - 1], Entries[old - 1])) {
          Entries[--to] = Entries[--old];
        } else {
          Entries[--to] = added[--fresh];
        }
      }
    }
    Count = static_cast<uint32_t>(blocks.entryCount);
    TextUsed = static_cast<uint32_t>(blocks.textUsed);
    TextSize = static_cast<uint32_t>(blocks.textSize);
    return static_cast<int>(addedCount);
  } catch (...) {
    return -1;
  }
}
