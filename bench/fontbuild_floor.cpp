// The floor for a whole font build: only the work no implementation can avoid. It writes the three
// carried assets, then three times reads the font file and both maps whole, loads and renders every
// mapped character at that table's size with plain FreeType, and writes the font file whole.
//
// With --once, the file work of a build that keeps the font in memory between its tables instead:
// the two maps written and read back, the characters rendered at the three sizes, and the font file
// written once and flushed to the disk, as an all-or-nothing replace must.
//
// usage: fontbuild_floor FACE_FILE FACE_INDEX WORK_DIR [--once]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/HMCStringDict.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"

namespace {

std::string Carried(uint32_t identifier) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(identifier), "DATA");
  if (resource == nullptr) {
    std::fprintf(stderr, "resource %u missing\n", identifier);
    std::exit(1);
  }
  HGLOBAL loaded = LoadResource(module, resource);
  return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, resource));
}

std::vector<char> ReadWhole(const std::string& path) {
  const int32_t size = ReadFileBytes(path.c_str(), nullptr, 0, 0);
  std::vector<char> bytes(static_cast<size_t>(size) + 4, 0);
  ReadFileBytes(path.c_str(), bytes.data(), 0, static_cast<uint32_t>(size));
  bytes.resize(static_cast<size_t>(size));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool once = argc == 5 && std::string(argv[4]) == "--once";
  if (argc != 4 && !once) {
    std::fprintf(stderr, "usage: fontbuild_floor FACE_FILE FACE_INDEX WORK_DIR [--once]\n");
    return 2;
  }
  const std::string dir = argv[3];
  const std::string fontPath = dir + "/F_FONTJ.vlm";
  const std::string codeMapPath = dir + "/DATA1";
  const std::string variantMapPath = dir + "/DATA2";
  const std::string carriedFont = once ? Carried(130) : std::string();
  for (const auto& [id, path] : {std::pair{130u, fontPath}, {131u, codeMapPath}, {133u, variantMapPath}}) {
    if (once && id == 130) continue;
    const std::string bytes = Carried(id);
    WriteFileBytes(path.c_str(), bytes.data(), 0, bytes.size(), CREATE_ALWAYS);
  }

  // The characters to draw: every code map value, through the variant map.
  std::vector<char32_t> characters;
  {
    HMCStringDict codeMap;
    HMCStringDict variantMap;
    codeMap.LoadFromTXTFileA(codeMapPath.c_str());
    variantMap.LoadFromTXTFileA(variantMapPath.c_str());
    for (uint32_t i = 0; i < codeMap.Count; ++i) {
      const HMCStringDictEntry& entry = codeMap.Entries[i];
      if (entry.CHILen != 2) continue;
      const HMCStringDictEntry* variant = variantMap.FindA(entry.CHI);
      const char* chi = variant != nullptr ? variant->CHI : entry.CHI;
      const auto code = static_cast<uint32_t>(static_cast<uint8_t>(chi[0]) * 256 + static_cast<uint8_t>(chi[1]));
      if (auto unicode = GbkCodeToUnicode(code)) characters.push_back(*unicode);
    }
  }

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], std::atoi(argv[2]), &face) != 0) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  unsigned long inkBytes = 0;
  for (const int height : {20, 24, 64}) {
    std::vector<char> file;
    if (!once) {
      file = ReadWhole(fontPath);
      ReadWhole(codeMapPath);
      ReadWhole(variantMapPath);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
    for (char32_t character : characters) {
      if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) continue;
      inkBytes += face->glyph->bitmap.rows * static_cast<unsigned>(std::abs(face->glyph->bitmap.pitch));
    }
    if (!once) WriteFileBytes(fontPath.c_str(), file.data(), 0, file.size(), CREATE_ALWAYS);
  }
  if (once) {
    WriteFileBytes(fontPath.c_str(), carriedFont.data(), 0, carriedFont.size(), CREATE_ALWAYS);
    HANDLE file = CreateFileA(fontPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
  }
  std::printf("floor: %zu characters at 3 sizes, %lu bitmap bytes\n", characters.size(), inkBytes);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
