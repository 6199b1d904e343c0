// The glyph pass's two queries per glyph through our platform operations, against a bare FreeType
// load-and-render of the same glyphs in the same face at the same pixel size.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <vector>

#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "platform/posix/GlyphRasterizer.h"

namespace {

// Draws the same hanzi at the same heights in two ways, through the GDI-style calls and directly
// through FreeType, and reports glyphs per second for each. Fonts and buffers are set up before
// the timing loops. The family name and the file path have to mean the same face, or the two
// figures don't compare.
constexpr const char* kFace = "WenQuanYi Micro Hei";
constexpr const char* kFaceFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// A FIXED holds its fraction first, so {0, 1} is 1.0 and the matrix leaves the outline unscaled.
constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The 3755 hanzi of GB2312 level 1.
const std::vector<UINT>& Codes() {
  static const std::vector<UINT> codes = [] {
    std::vector<UINT> list;
    for (UINT lead = 0xB0; lead <= 0xD7; ++lead) {
      for (UINT trail = 0xA1; trail <= 0xFE; ++trail) {
        // Of the 40 × 94 = 3760 positions only those with a Unicode value are kept, which lets
        // BM_BareFreeType dereference the conversion unchecked.
        if (GbkCodeToUnicode(lead << 8 | trail)) list.push_back(lead << 8 | trail);
      }
    }
    return list;
  }();
  return codes;
}

void BM_GlyphPassQueries(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, kFace);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  std::vector<uint8_t> buffer(64 * 64 * 2);
  GLYPHMETRICS metrics;
  for (auto _ : state) {
    for (const UINT code : Codes()) {
      // The first call, with no buffer, returns the bytes needed; the second draws into the
      // buffer, whose 8192 bytes are twice a 64 × 64 glyph at one byte per pixel.
      const DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity);
      if (size == GDI_ERROR || size > buffer.size()) std::abort();
      GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &metrics, size, buffer.data(), &kIdentity);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Codes().size()));
  // The DC goes first, since a font can't be deleted while it is selected into one.
  DeleteDC(dc);
  DeleteObject(font);
}

void BM_BareFreeType(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFaceFile, 0, &face) != 0) std::abort();
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const raster::FaceVerticalMetrics vertical{face->units_per_EM, os2->usWinAscent, os2->usWinDescent, 0, 0};
  // A positive height given to CreateFontA is the cell height, ascent plus descent, so the pixels
  // per em are derived from the OS/2 Windows metrics instead of passing the height itself.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(raster::ChooseSize(vertical, height).ppem));
  std::vector<char32_t> characters;
  for (const UINT code : Codes()) characters.push_back(*GbkCodeToUnicode(code));
  for (auto _ : state) {
    for (const char32_t character : characters) {
      FT_Load_Glyph(face, FT_Get_Char_Index(face, character),
                    FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(characters.size()));
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

BENCHMARK(BM_GlyphPassQueries)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFreeType)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
