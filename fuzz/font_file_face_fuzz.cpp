// Reads arbitrary bytes as a player's font file (a single font or a collection), as a dropped file or
// --font-file is read: the face asked for by the first byte, its family name and 'head' table. What is
// accepted must be a name a build can use and bytes from inside the file; nothing is read past the end.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "platform/FontNameTable.h"
#include "util/VisibleText.h"

namespace {

// The input's bytes as a valid UTF-8 text shows them: escapes only, never a control character.
void CheckShownSafely(const std::string& text) {
  const std::string shown = VisibleText(text);
  for (const char byte : shown) {
    const auto value = static_cast<uint8_t>(byte);
    FUZZ_CHECK(value >= 0x20 && value != 0x7F);
  }
  FUZZ_CHECK(VisibleText(shown) == shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int index = data[0] % 4;
  const std::vector<uint8_t> file(data + 1, data + size);

  FontFileFace face;
  if (!ParseFontFileFace(file, index, &face).has_value()) {
    FUZZ_CHECK(face.faceCount >= 1 && static_cast<uint32_t>(index) < face.faceCount);
    // A collection's offsets fit in the file: its face count is bounded by the file's size.
    FUZZ_CHECK(12 + 4 * uint64_t{face.faceCount} <= file.size() || face.faceCount == 1);
    FUZZ_CHECK(!face.head.empty() && face.head.size() <= file.size());
    FUZZ_CHECK(face.familyUtf8.find('\0') == std::string::npos);
    FUZZ_CHECK(FaceNameForBuild(face.familyUtf8) == face.familyGbk);
    CheckShownSafely(face.familyUtf8);
  }

  // The name table reader the face check uses, over the same bytes taken as a table.
  const std::span<const uint8_t> table(file.data(), file.size());
  for (const std::string& name : FamilyNamesInNameTable(table)) {
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(SameFaceName(name, name));
    CheckShownSafely(name);
  }
  bool complete = false;
  const std::string converted = Utf16BeToUtf8(table, &complete);
  FUZZ_CHECK(converted.size() <= 2 * file.size());
  CheckShownSafely(converted);
  return 0;
}
