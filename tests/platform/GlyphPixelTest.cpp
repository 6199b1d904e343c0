// Our glyph query against a FreeType rendering made here, step by step from the rasteriser's rules,
// through FreeType's own glyph renderer instead of the outline rasteriser call the platform layer uses.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <string>
#include <vector>

#include "platform/GdiFixtures.h"

namespace {

// What one glyph query should answer, in whole pixels: ascent and descent both counted as positive
// distances from the baseline, the origin as the box's left edge and top edge above the baseline.
struct Expected {
  int ascent = 0, descent = 0;
  uint32_t boxX = 0, boxY = 0;
  int originX = 0, originY = 0;
  std::vector<uint8_t> rows;  // pitch × boxY
};

// Opens face 0 of the file, so a collection can only be checked through its first face. A file
// that does not open fails the expectation and returns the zeroed result.
Expected RenderIndependently(FT_Library library, const char* file, int height, char32_t character) {
  Expected out;
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Face(library, file, 0, &face), 0);
  if (face == nullptr) return out;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double upem = face->units_per_EM;
  const double units = os2->usWinAscent + os2->usWinDescent;
  // The cell height covers ascent plus descent, so the em size is scaled down from it. With 1000
  // units per em, 1500 in the cell and height 64, 42.67 rounds to 43; that cell would be 64.5,
  // rounded to 65, so the size drops to 42.
  int ppem = static_cast<int>(std::floor(upem * height / units + 0.5));
  if (ppem > 1 && std::floor(units * ppem / upem + 0.5) > height) --ppem;
  out.ascent = static_cast<int>(std::floor(os2->usWinAscent * ppem / upem + 0.5));
  out.descent = static_cast<int>(std::floor(os2->usWinDescent * ppem / upem + 0.5));
  // A width of 0 tells FreeType to use the height for both.
  FT_Set_Pixel_Sizes(face, 0, ppem);
  EXPECT_EQ(FT_Load_Char(face, character,
                         FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH),
            0);

  // Copied before rendering. Values are in 1/64 pixel, with y growing upwards.
  const FT_Glyph_Metrics m = face->glyph->metrics;
  // Ink beyond the cell's rows is cut off before the box is measured; the sides are not cut.
  const long top = std::min<long>(m.horiBearingY, 64L * out.ascent);
  const long bottom = std::max<long>(m.horiBearingY - m.height, -64L * out.descent);
  // Edges round outwards to whole pixels: a left bearing of -10 with width 700 runs from -64 to
  // 704, a box 12 wide with origin -1.
  const long xMin = static_cast<long>(std::floor(m.horiBearingX / 64.0)) * 64;
  const long xMax = static_cast<long>(std::ceil((m.horiBearingX + m.width) / 64.0)) * 64;
  const long yMax = static_cast<long>(std::ceil(top / 64.0)) * 64;
  const long yMin = static_cast<long>(std::floor(bottom / 64.0)) * 64;
  // A glyph without extent still gets a box of one pixel.
  out.boxX = static_cast<uint32_t>(std::max(1L, (xMax - xMin) / 64));
  out.boxY = static_cast<uint32_t>(std::max(1L, (yMax - yMin) / 64));
  out.originX = static_cast<int>(xMin / 64);
  out.originY = static_cast<int>(yMax / 64);

  EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // Rows are padded to a multiple of four bytes: 13 pixels take 16.
  const uint32_t pitch = (out.boxX + 3) & ~3u;
  out.rows.assign(pitch * out.boxY, 0);
  // Pixel (x, y) of the box, y counted down from its top row, is glyph pixel (originX + x, originY − 1 − y).
  for (uint32_t y = 0; y < out.boxY; ++y) {
    for (uint32_t x = 0; x < out.boxX; ++x) {
      const int column = out.originX + static_cast<int>(x) - face->glyph->bitmap_left;
      // The bitmap is uncut, so with its top at 20 and the box's at 18, box row 0 reads bitmap row
      // 2.
      const int row = face->glyph->bitmap_top - (out.originY - static_cast<int>(y));
      if (column < 0 || row < 0 || column >= static_cast<int>(bitmap.width) ||
          row >= static_cast<int>(bitmap.rows)) {
        continue;
      }
      const uint8_t value = bitmap.buffer[row * bitmap.pitch + column];
      // Maps 0..255 to 17 levels: 15 gives 0, 128 gives 8, 255 gives 16.
      out.rows[y * pitch + x] = static_cast<uint8_t>(value * 17 / 256);
    }
  }
  FT_Done_Face(face);
  return out;
}

TEST(GlyphPixels, MatchAnIndependentRendering) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  struct Face {
    const char* family;
    const char* file;
    std::vector<std::pair<std::string, char32_t>> characters;
  };
  // Plain glyphs, a descender, and (in the Song face) glyphs that reach beyond the cell's rows.
  const std::vector<Face> faces = {
      {"WenQuanYi Micro Hei",
       "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
       {{"亚", U'亚'}, {"中", U'中'}, {"g", U'g'}, {"」", U'」'}, {"（", U'（'}}},
      {"AR PL SungtiL GB",
       "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf",
       {{"啊", U'啊'}, {"ｇ", U'ｇ'}, {"亚", U'亚'}}},
  };
  for (const Face& face : faces) {
    for (const int height : {20, 24, 64}) {
      SelectedFont font(face.family, height);
      // A substituted face would make the pixel comparison meaningless.
      ASSERT_EQ(font.Family(), face.family);
      for (const auto& [utf8, character] : face.characters) {
        SCOPED_TRACE(std::string(face.family) + ": " + utf8 + " at " + std::to_string(height));
        const Expected expected = RenderIndependently(library, face.file, height, character);
        EXPECT_EQ(font.Metrics().tmAscent, expected.ascent);
        EXPECT_EQ(font.Metrics().tmDescent, expected.descent);
        const SelectedFont::Glyph glyph = font.Fetch(GbkCode(utf8));
        EXPECT_EQ(glyph.metrics.gmBlackBoxX, expected.boxX);
        EXPECT_EQ(glyph.metrics.gmBlackBoxY, expected.boxY);
        EXPECT_EQ(glyph.metrics.gmptGlyphOrigin.x, expected.originX);
        EXPECT_EQ(glyph.metrics.gmptGlyphOrigin.y, expected.originY);
        // Compares the padding bytes too, which must be zero.
        EXPECT_EQ(glyph.bits, expected.rows);
      }
    }
  }
  FT_Done_FreeType(library);
}

}  // namespace
