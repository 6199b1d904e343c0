// Construction, the text loader, the key order and the key lookup.
#include "dict/HMCStringDict.h"

#include <cstring>
#include <memory>

#include "dict/DictInternal.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"
#include "util/TrimSpaces.h"

using namespace dict_internal;

char HMCStringDict::SharedEmpty[1] = {0};

HMCStringDict::HMCStringDict()
    : Text(nullptr),
      TextSize(0),
      EntryBlock(nullptr),
      TextCapacity(0),
      TextUsed(0),
      EntryCapacity(0),
      CursorKey(SharedEmpty),
      CursorValue(SharedEmpty),
      Count(0),
      Entries(nullptr),
      SharedTextEnd(0) {
  std::memset(FilePath, 0, sizeof FilePath);
  // Both blocks exist from the start so that a growth always has an old block to copy from.
  Text = static_cast<char*>(std::calloc(16, 1));
  EntryBlock = static_cast<HMCStringDictEntry*>(std::calloc(16, 1));
}

HMCStringDict::~HMCStringDict() { ReleaseBlocks(); }

void HMCStringDict::EndTranslation() {
  CursorKey = SharedEmpty;
  CursorValue = SharedEmpty;
}

void HMCStringDict::ReleaseBlocks() {
  EndTranslation();
  FreeBlock(Text);
  FreeBlock(EntryBlock);
  Text = nullptr;
  EntryBlock = nullptr;
  Entries = nullptr;
  Count = 0;
  TextSize = 0;
  TextCapacity = 0;
  TextUsed = 0;
  EntryCapacity = 0;
  SharedTextEnd = 0;
}

bool HMCStringDict::FormPath(const char* name) {
  const size_t nameLength = std::strlen(name);
  if (std::strchr(name, kPathSeparator) != nullptr) {
    if (nameLength >= sizeof FilePath) return false;
    std::memcpy(FilePath, name, nameLength + 1);
    return true;
  }
  char directory[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
  if (length == 0 || length >= MAX_PATH) return false;
  size_t directoryLength = length;
  if (directory[directoryLength - 1] == kPathSeparator) --directoryLength;
  if (directoryLength + 1 + nameLength >= sizeof FilePath) return false;
  std::memcpy(FilePath, directory, directoryLength);
  FilePath[directoryLength] = kPathSeparator;
  std::memcpy(FilePath + directoryLength + 1, name, nameLength + 1);
  return true;
}

namespace {

// Finds one section (start marker, value, end marker) from `from`; cuts the value in place.
// Returns where the next search starts, or null when a marker is missing or the value is malformed.
char* ReadSection(char* from, const char* end, const Marker& startMarker, const Marker& endMarker,
                  char** value, uint32_t* length) {
  char* start = FindMarker(from, end, startMarker);
  if (start == nullptr) return nullptr;
  char* begin = start + startMarker.size();
  char* stop = FindMarker(start, end, endMarker);
  if (stop == nullptr) return nullptr;
  // The two bytes in front of the end marker are the value's line break; one byte alone is malformed.
  const ptrdiff_t span = stop - begin;
  if (span < 0 || span == 1) return nullptr;
  const auto valueLength = static_cast<uint32_t>(span == 0 ? 0 : span - 2);
  begin[valueLength] = '\0';
  *value = begin;
  *length = valueLength;
  return stop + 1;
}

}  // namespace

int HMCStringDict::ParseText() {
  // A zero byte inside the text ends it, just as it ends a string.
  const char* end = Text + strnlen(Text, static_cast<size_t>(TextSize) + 2);

  uint32_t markers = 0;
  for (const char* at = FindMarker(static_cast<const char*>(Text), end, kNumberMarker); at != nullptr;
       at = FindMarker(at + kNumberMarker.size(), end, kNumberMarker)) {
    ++markers;
  }
  if (markers == 0) return 0;

  Entries = AllocateEntries(markers);
  EntryBlock = Entries;
  EntryCapacity = markers;

  char* scan = Text;
  uint32_t filled = 0;
  while (filled < markers) {
    char* number = FindMarker(scan, end, kNumberMarker);
    if (number == nullptr) break;
    HMCStringDictEntry& entry = Entries[filled];
    char* next = ReadSection(number, end, kEngStart, kEngEnd, &entry.ENG, &entry.ENGLen);
    if (next != nullptr) next = ReadSection(next, end, kChiStart, kChiEnd, &entry.CHI, &entry.CHILen);
    if (next != nullptr) {
      next = ReadSection(next, end, kRemarkStart, kRemarkEnd, &entry.Remark00, &entry.Remark00Len);
    }
    if (next == nullptr) {
      // Only complete entries become visible.
      entry = HMCStringDictEntry{};
      Count = filled;
      return 0;
    }
    scan = next;
    ++filled;
  }
  Count = filled;
  return static_cast<int>(filled);
}

bool HMCStringDict::ReplaceText(const char* source, uint32_t size) {
  // The new block is filled before the old one goes, so a source inside our own block stays valid.
  char* fresh;
  try {
    fresh = AllocateTextBlock(static_cast<uint64_t>(size) + 4);
  } catch (...) {
    ReleaseBlocks();
    return false;
  }
  if (source != nullptr) std::memcpy(fresh, source, size);
  // The parser relies on a line break behind the last entry, whether the text ends with one or not.
  std::memcpy(fresh + size, "\r\n\0", 4);
  ReleaseBlocks();
  Text = fresh;
  TextSize = TextCapacity = TextUsed = size;
  return true;
}

int HMCStringDict::LoadFromTXTFileA(const char* name) {
  if (name == nullptr) return 0;
  try {
    if (!FormPath(name)) return 0;
    const int32_t size = ReadFileBytes(FilePath, nullptr, 0, 0);
    if (size == 0 || static_cast<uint32_t>(size) > kMaxTextSize) return 0;
    const auto fileSize = static_cast<uint32_t>(size);
    if (!ReplaceText(nullptr, fileSize)) return 0;
    if (ReadFileBytes(FilePath, Text, 0, fileSize) != size) {
      ReleaseBlocks();
      return 0;
    }
    return ParseText();
  } catch (...) {
    return 0;
  }
}

int HMCStringDict::LoadFromTXTBufferA(const char* text) {
  if (text == nullptr) return 0;
  return LoadText(text, strnlen(text, static_cast<size_t>(kMaxTextSize) + 1));
}

int HMCStringDict::LoadFromTXTBufferA(const char* text, uint32_t size) {
  if (text == nullptr) return 0;
  return LoadText(text, strnlen(text, size));
}

int HMCStringDict::LoadText(const char* text, size_t size) {
  FilePath[0] = '\0';
  if (size == 0 || size > kMaxTextSize) return 0;
  try {
    if (!ReplaceText(text, static_cast<uint32_t>(size))) return 0;
    return ParseText();
  } catch (...) {
    return 0;
  }
}

int HMCStringDict::ReloadFromTXTFileA() {
  ReleaseBlocks();
  char path[sizeof FilePath];
  std::memcpy(path, FilePath, sizeof path);
  std::memset(FilePath, 0, sizeof FilePath);
  return LoadFromTXTFileA(path);
}

int HMCStringDict::CompareKey(const char* a, const char* b) {
  // A missing key is the empty one, as a missing text is everywhere else.
  const auto* left = reinterpret_cast<const unsigned char*>(a != nullptr ? a : SharedEmpty);
  const auto* right = reinterpret_cast<const unsigned char*>(b != nullptr ? b : SharedEmpty);
  for (;; ++left, ++right) {
    if (*left == 0 && *right == 0) return kKeysEqual;
    if (*left < *right) return kKeySortsBefore;
    if (*left > *right) return kKeySortsAfter;
  }
}

bool HMCStringDict::SearchKey(const char* trimmedKey, uint32_t* position) {
  uint32_t lo = 0;
  uint32_t hi = Count - 1;  // 0xFFFFFFFF for an empty table
  while (lo <= hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (mid >= Count || hi == 0xFFFFFFFFu) break;
    const int order = CompareKey(trimmedKey, Entries[mid].ENG);
    if (order == kKeysEqual) {
      *position = mid;
      return true;
    }
    if (order == kKeySortsBefore) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  *position = lo;
  return false;
}

namespace {

// A trimmed private copy of a lookup key; short keys, the usual case, stay off the heap.
struct TrimmedKey {
  char local[64];
  std::unique_ptr<char[]> heap;
  const char* text;
  explicit TrimmedKey(const char* key) {
    const size_t length = std::strlen(key);
    char* copy = local;
    if (length + 8 > sizeof local) {
      heap.reset(new char[length + 8]);
      copy = heap.get();
    }
    std::memcpy(copy, key, length + 1);
    text = TrimSpaces(copy, 0);
  }
};

}  // namespace

HMCStringDictEntry* HMCStringDict::FindA(const char* key) {
  if (key == nullptr || Entries == nullptr) return nullptr;
  try {
    TrimmedKey trimmed(key);
    uint32_t position;
    return SearchKey(trimmed.text, &position) ? &Entries[position] : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int HMCStringDict::FindIndexA(const char* key) {
  if (key == nullptr || Entries == nullptr) return -1;
  try {
    TrimmedKey trimmed(key);
    uint32_t position;
    SearchKey(trimmed.text, &position);
    return static_cast<int>(position);
  } catch (...) {
    return -1;
  }
}

uint32_t HMCStringDict::GetTextSize() { return TextSize; }
