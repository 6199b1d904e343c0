// A sorted table of (ENG, CHI, Remark00) byte-string triples with a text file format, a binary image,
// lookups, editing and incremental prefix translation. Keys compare byte by byte; nothing is decoded.
// A dictionary is used by one thread at a time. The entries and strings it hands out belong to it and
// stay valid until its next load, edit or destruction.
#pragma once

#include <cstddef>
#include <cstdint>

// What the shared library exports: this class and nothing else (it is built with hidden visibility).
#if defined(__GNUC__) && !defined(_WIN32)
#define VELMORA_DICT_API __attribute__((visibility("default")))
#else
#define VELMORA_DICT_API
#endif

struct HMCStringDictEntry {
  char* ENG;
  char* CHI;
  char* Remark00;
  uint32_t ENGLen;
  uint32_t CHILen;
  uint32_t Remark00Len;
};

class VELMORA_DICT_API HMCStringDict {
 public:
  // Result of CompareKey.
  static constexpr int kKeysEqual = 1;
  static constexpr int kKeySortsBefore = 2;
  static constexpr int kKeySortsAfter = 3;
  // Largest text a loader accepts, in bytes.
  static constexpr uint32_t kMaxTextSize = 200000000;

  HMCStringDict();
  ~HMCStringDict();
  HMCStringDict(const HMCStringDict&) = delete;
  HMCStringDict& operator=(const HMCStringDict&) = delete;

  // Text format.
  int LoadFromTXTFileA(const char* name);
  int LoadFromTXTBufferA(const char* text);
  // The same over the first size bytes of text, which need no zero behind them (a zero among them still
  // ends the text): a text held in read-only memory, such as data carried in a program, is read as it is.
  int LoadFromTXTBufferA(const char* text, uint32_t size);
  int ReloadFromTXTFileA();
  int SaveToTXTFileA(const char* path);

  // Lookups.
  HMCStringDictEntry* FindA(const char* key);
  int FindIndexA(const char* key);
  int CompareKey(const char* a, const char* b);
  uint32_t GetTextSize();

  // Editing.
  HMCStringDictEntry* AddA(const char* key, const char* value, const char* remark);
  // Adds count entries as AddA would one by one in the batch's order, with one sort and one merge
  // instead of one move of the entry array's tail per entry. keys[i] with values[i] and remarks[i]
  // (values or remarks may be a null array: every value or remark is then null); a null key is
  // skipped, and a key already present or earlier in the batch keeps its entry. Returns the number of
  // entries added, or -1 (no entry added) when memory runs out; entry pointers are invalidated as by
  // any edit.
  int AddManyA(const char* const* keys, const char* const* values, const char* const* remarks,
               uint32_t count);
  uint32_t InsertBlankA(uint32_t position);
  int SetENGA(uint32_t index, const char* text);
  int SetCHIA(uint32_t index, const char* text);
  int SetRemark00A(uint32_t index, const char* text);

  // Binary image and numeric lookup.
  int LoadFromBINFileA(const char* name);
  HMCStringDictEntry* FindByNumberA(uint32_t key);

  // Incremental prefix translation: 0 nothing, 1 a piece (the key goes on), 2 the last piece.
  int TranslatePieceA(const char* text, char* out, uint32_t size);

  char FilePath[260];
  char* Text;
  uint32_t TextSize;
  HMCStringDictEntry* EntryBlock;
  uint32_t TextCapacity;
  uint32_t TextUsed;
  uint32_t EntryCapacity;
  const char* CursorKey;
  const char* CursorValue;
  uint32_t Count;
  HMCStringDictEntry* Entries;

  // The empty string that blank entries and idle cursors point at; never freed, never written.
  static char SharedEmpty[1];

 private:
  // Frees the text block and the entry array and leaves the dictionary empty; ends any translation,
  // since the cursors may point into the text block.
  void ReleaseBlocks();
  void EndTranslation();
  // Turns a name into FilePath (a name with a separator is a path; otherwise it is taken from the
  // current directory). False, with FilePath unchanged, when the result would not fit.
  bool FormPath(const char* name);
  // Gives the dictionary a fresh, empty text block of size bytes plus a line break and a zero,
  // filled from source when given. False (dictionary empty) when the block cannot be had.
  bool ReplaceText(const char* source, uint32_t size);
  // Count pass and fill pass over the text block: the number of entries loaded, 0 on failure.
  int ParseText();
  // Both buffer loaders, over the first size bytes of text (no zero among them).
  int LoadText(const char* text, size_t size);
  // Binary search over the entries. True on a hit; *position is the entry found or the insertion point.
  bool SearchKey(const char* trimmedKey, uint32_t* position);
  // Moves the text block into a zero-filled block of newCapacity bytes (plus the spare bytes every
  // text block carries) and ends any translation. Returns the old block, which the caller frees once
  // it has copied its own strings: they may lie in it. Throws std::bad_alloc, changing nothing.
  char* MoveText(uint64_t newCapacity);
  // Makes room for 10,000 more entries. Throws std::bad_alloc, changing nothing.
  void GrowEntries();
  struct FieldRule;
  // The replacement shared by SetENGA, SetCHIA and SetRemark00A.
  int ReplaceField(uint32_t index, const char* text, const FieldRule& rule);

  // Text below this offset came from a binary image, whose strings may be shared between fields:
  // such a string is never overwritten in place.
  uint32_t SharedTextEnd;
};
