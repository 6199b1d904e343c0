// The binary image: the entry array and the text block as they lie in memory, with offsets for
// pointers. An image is outside input: every string it names must lie in its text block.
#include <cstring>

#include "dict/DictInternal.h"
#include "dict/HMCStringDict.h"
#include "util/FileAccess.h"

using namespace dict_internal;

namespace {

// Layout: version, entry count, then one record of six little-endian words per entry, then the text.
constexpr uint32_t kImageVersion = 1;
constexpr uint64_t kHeaderBytes = 8;
constexpr uint64_t kRecordBytes = 24;

uint32_t ReadWord(const char* at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(at);
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A string lies in the text block when its zero, at offset + length, does.
bool StringInBlock(const char* text, uint64_t textSize, uint32_t offset, uint32_t length) {
  const uint64_t end = static_cast<uint64_t>(offset) + length;
  return end < textSize && text[end] == '\0';
}

// Turns a record into an entry whose strings point into finalText, the place the text block will
// occupy; the checks read the text where it lies now. False for a string outside the text block.
bool DecodeRecord(const char* record, const char* text, uint64_t textSize, char* finalText,
                  HMCStringDictEntry* entry) {
  const uint32_t engAt = ReadWord(record);
  const uint32_t chiAt = ReadWord(record + 4);
  const uint32_t remarkAt = ReadWord(record + 8);
  const uint32_t engLength = ReadWord(record + 12);
  const uint32_t chiLength = ReadWord(record + 16);
  const uint32_t remarkLength = ReadWord(record + 20);
  if (!StringInBlock(text, textSize, engAt, engLength) || !StringInBlock(text, textSize, chiAt, chiLength) ||
      !StringInBlock(text, textSize, remarkAt, remarkLength)) {
    return false;
  }
  entry->ENG = finalText + engAt;
  entry->CHI = finalText + chiAt;
  entry->Remark00 = finalText + remarkAt;
  entry->ENGLen = engLength;
  entry->CHILen = chiLength;
  entry->Remark00Len = remarkLength;
  return true;
}

}  // namespace

int HMCStringDict::LoadFromBINFileA(const char* name) {
  if (name == nullptr) return 0;
  try {
    if (!FormPath(name)) return 0;
    // From here on a failed load leaves the dictionary empty.
    ReleaseBlocks();

    const int32_t reported = ReadFileBytes(FilePath, nullptr, 0, 0);
    const auto size = static_cast<uint32_t>(reported);
    if (reported == -1 || size < kHeaderBytes || size > kMaxTextSize) return 0;

    // One read of the whole image; the text block is then moved to the start of the same block.
    OwnedBlock image(AllocateUninitialized(static_cast<uint64_t>(size) + kTextSpareBytes));
    if (ReadFileBytes(FilePath, image.get(), 0, size) != reported) return 0;
    if (ReadWord(image.get()) != kImageVersion) return 0;
    const uint32_t count = ReadWord(image.get() + 4);
    const uint64_t textStart = kHeaderBytes + kRecordBytes * count;
    if (textStart > size) return 0;
    const uint64_t textSize = size - textStart;
    const char* text = image.get() + textStart;

    // Every entry is written by the decoding below.
    OwnedBlock entries(reinterpret_cast<char*>(AllocateEntriesUninitialized(count)));
    auto* decoded = reinterpret_cast<HMCStringDictEntry*>(entries.get());
    for (uint32_t i = 0; i < count; ++i) {
      if (!DecodeRecord(image.get() + kHeaderBytes + kRecordBytes * i, text, textSize, image.get(),
                        &decoded[i])) {
        return 0;
      }
    }
    std::memmove(image.get(), text, static_cast<size_t>(textSize));
    std::memset(image.get() + textSize, 0, static_cast<size_t>(size - textSize + kTextSpareBytes));

    Text = image.release();
    TextSize = TextCapacity = TextUsed = size;
    SharedTextEnd = static_cast<uint32_t>(textSize);
    EntryBlock = Entries = reinterpret_cast<HMCStringDictEntry*>(entries.release());
    EntryCapacity = Count = count;
    return static_cast<int>(count);
  } catch (...) {
    ReleaseBlocks();
    return 0;
  }
}

HMCStringDictEntry* HMCStringDict::FindByNumberA(uint32_t key) {
  if (Entries == nullptr) return nullptr;
  int64_t lo = 0;
  int64_t hi = static_cast<int64_t>(Count) - 1;
  while (lo <= hi) {
    const int64_t mid = (lo + hi) / 2;
    const HMCStringDictEntry& entry = Entries[mid];
    if (entry.ENG == nullptr) return nullptr;
    // The first four bytes of the key, little-endian; a shorter key reads as zeros beyond its end.
    uint32_t number = 0;
    const uint32_t bytes = entry.ENGLen < 4 ? entry.ENGLen : 4;
    for (uint32_t b = 0; b < bytes; ++b)
      number |= static_cast<uint32_t>(static_cast<unsigned char>(entry.ENG[b])) << (8 * b);
    if (key == number) return &Entries[mid];
    if (key > number) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return nullptr;
}
