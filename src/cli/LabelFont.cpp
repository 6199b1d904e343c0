/*
 * Draws GBK text glyph by glyph through GDI, handing each inked pixel to the caller's plot
 * function, which does the clipping and colouring. A character missing from the label face is
 * looked up in the fallback faces.
 */
#include "cli/LabelFont.h"

#include <algorithm>
#include <vector>

#include "fontbuild/GlyphCell.h"
#include "platform/GlyphSources.h"
#include "platform/Win32.h"

// The fallbacks are given the primary face's pointer, so primary_ must stay declared before
// fallbacks_.
LabelFont::LabelFont(int pixels)
    : primary_(CreatePassFace(kLabelFaceGbk, pixels, false, false)),
      fallbacks_(FaceStyle{pixels, false, false, {}}, kLabelFaceGbk, primary_.get()) {}

void LabelFont::Draw(uint32_t x, uint32_t y, const std::string& gbk,
                     const std::function<void(int64_t, int64_t, uint8_t)>& plot) {
  if (primary_ == nullptr || primary_->dc == nullptr) return;
  static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  int64_t pen = x;
  for (size_t i = 0; i < gbk.size(); ++i) {
    UINT code = static_cast<uint8_t>(gbk[i]);
    if (code >= 0x81 && i + 1 < gbk.size()) code = code << 8 | static_cast<uint8_t>(gbk[++i]);
    const PassFace* face = FaceHasCharacter(primary_->dc, code) ? primary_.get() : fallbacks_.For(code);
    // A character no face has is skipped without moving the pen.
    if (face == nullptr) continue;
    GLYPHMETRICS metrics{};
    // Called without a buffer, this returns the bytes needed and fills the metrics. A space needs
    // 0 bytes: nothing is plotted, but the pen still advances.
    const DWORD size = GetGlyphOutlineA(face->dc, code, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR) continue;
    std::vector<uint8_t> bits(size_t{size} + 4, 0);
    if (size != 0) GetGlyphOutlineA(face->dc, code, GGO_GRAY4_BITMAP, &metrics, size, bits.data(), &kIdentity);
    const uint32_t pitch = GlyphPitch(metrics.gmBlackBoxX);
    // Every face stands on the label face's baseline.
    const int64_t top = int64_t{y} + primary_->ascent - metrics.gmptGlyphOrigin.y;
    for (uint32_t row = 0; row < metrics.gmBlackBoxY && size != 0; ++row)
      for (uint32_t column = 0; column < metrics.gmBlackBoxX; ++column) {
        const uint8_t level = bits[size_t{row} * pitch + column];
        if (level != 0) plot(pen + metrics.gmptGlyphOrigin.x + column, top + row, std::min<uint8_t>(level, 16));
      }
    pen += metrics.gmCellIncX;
  }
}
