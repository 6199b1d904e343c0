// Loads a dictionary text file, looks a key up, adds an entry and saves the dictionary to a new file.
//   velmora-dict-example DICTIONARY KEY NEW_KEY NEW_VALUE OUTPUT
#include <velmora/HMCStringDict.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s DICTIONARY KEY NEW_KEY NEW_VALUE OUTPUT\n", argv[0]);
    return 2;
  }
  const char* input = argv[1];
  const char* key = argv[2];
  const char* newKey = argv[3];
  const char* newValue = argv[4];
  const char* output = argv[5];

  // Saving appends to a file that is already there, so this example writes only new files.
  std::error_code error;
  if (std::filesystem::exists(output, error) || error) {
    std::fprintf(stderr, "%s already exists: name a new file\n", output);
    return 1;
  }

  HMCStringDict dict;
  const int loaded = dict.LoadFromTXTFileA(input);  // the number of entries, 0 on failure
  if (loaded == 0) {
    std::fprintf(stderr, "%s: no entries loaded (missing, empty, or not a dictionary text file)\n", input);
    return 1;
  }
  std::printf("%s: %d entries\n", input, loaded);

  // The entry belongs to the dictionary; it stays valid until the next load or edit.
  if (const HMCStringDictEntry* entry = dict.FindA(key)) {
    std::printf("%s = %s\n", entry->ENG, entry->CHI);
  } else {
    std::printf("%s: not found (it would go at index %d)\n", key, dict.FindIndexA(key));
  }

  // AddA keeps the keys in order; a key that is there already keeps its entry as it is.
  const HMCStringDictEntry* added = dict.AddA(newKey, newValue, "");
  if (added == nullptr) {
    std::fprintf(stderr, "%s: could not be added\n", newKey);
    return 1;
  }
  std::printf("%s = %s (%u entries)\n", added->ENG, added->CHI, dict.Count);

  const int written = dict.SaveToTXTFileA(output);  // the bytes written; 0 or -1 on failure
  if (written <= 0) {
    std::fprintf(stderr, "%s: could not be written\n", output);
    return 1;
  }
  std::printf("%s: %d bytes\n", output, written);
  return 0;
}
