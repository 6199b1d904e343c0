/*
 * Turns a character code into 4-bit pixels in a glyph cell through GDI. CreatePassFace settles
 * which styles the installed font supplies itself and leaves the rest as flags; DrawCharacter
 * fetches the grey bitmap, applies those flags and hands the result to DrawGlyphIntoCell.
 * GlyphDrawer::Draw chooses the face before that, the asked one first and then the fallbacks.
 * CreateGlyphDrawer refuses a face without a device context, since the glyph queries go through
 * it.
 */
#include "fontbuild/GlyphDrawing.h"

#include <algorithm>

#include "fontbuild/FaceFont.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphStyle.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"

std::unique_ptr<PassFace> CreatePassFace(const std::string& faceGbk, int height, bool bold, bool italic) {
  bool ownBold = false, ownItalic = false;
  // When both styles are asked for but the family has no bold italic, its bold face is taken and
  // slanted; only without a bold face does its italic one serve, emboldened.
  if (bold && italic && FamilyHasOwnStyle(faceGbk, true, true)) {
    ownBold = ownItalic = true;
  } else if (bold && FamilyHasOwnStyle(faceGbk, true, false)) {
    ownBold = true;
  } else if (italic && FamilyHasOwnStyle(faceGbk, false, true)) {
    ownItalic = true;
  }
  auto face = std::make_unique<PassFace>();
  face->font = CreateFaceFont(faceGbk, height, ownBold, ownItalic);
  if (face->font == nullptr) return nullptr;
  face->height = height;
  face->embolden = bold && !ownBold;
  face->slant = italic && !ownItalic;
  face->family = MatchedFamily(face->font);
  face->dc = CreateCompatibleDC(nullptr);
  if (face->dc == nullptr) return face;
  SelectObject(face->dc, face->font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(face->dc, &metrics);
  face->ascent = metrics.tmAscent;
  return face;
}

bool DrawCharacter(const PassFace& face, uint32_t code, const fontfile::GlyphTable& table, uint8_t* cell,
                   int32_t shift) {
  const int32_t ascent = face.ascent;
  static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS metrics{};
  const DWORD size = GetGlyphOutlineA(face.dc, code, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity);
  if (size == GDI_ERROR) return false;
  // One buffer serves every glyph of a pass; only the first `size` bytes are read.
  thread_local std::vector<uint8_t> bitmap;
  // The 4 extra bytes keep the buffer non-empty even for a glyph without pixels (size 0), which
  // skips the second query and only gets its cell cleared.
  if (bitmap.size() < static_cast<size_t>(size) + 4) bitmap.resize(static_cast<size_t>(size) + 4);
  if (size != 0 && GetGlyphOutlineA(face.dc, code, GGO_GRAY4_BITMAP, &metrics, size, bitmap.data(), &kIdentity) ==
                       GDI_ERROR) {
    return false;
  }
  if (!face.embolden && !face.slant) {
    const GlyphBitmap glyph{metrics.gmBlackBoxX, metrics.gmBlackBoxY, metrics.gmptGlyphOrigin.x,
                            metrics.gmptGlyphOrigin.y, bitmap.data(), size};
    DrawGlyphIntoCell(cell, table, ascent + shift, glyph);
    return true;
  }
  OwnedGlyph styled{metrics.gmBlackBoxX, metrics.gmBlackBoxY, metrics.gmptGlyphOrigin.x, metrics.gmptGlyphOrigin.y,
                    std::vector<uint8_t>(bitmap.begin(), bitmap.begin() + size)};
  if (face.embolden) EmboldenGlyph(styled);
  // The shear turns about the middle row of the cell, so the glyph stays inside it.
  if (face.slant) SlantGlyph(styled, ascent - static_cast<int32_t>(table.cellPixels / 2));
  const GlyphBitmap glyph{styled.blackBoxX, styled.blackBoxY, styled.originX, styled.originY, styled.bits.data(),
                          static_cast<uint32_t>(styled.bits.size())};
  // The shift enters only here: the slant's pivot comes from the unshifted ascent, so moving a
  // glyph down does not also push it sideways.
  DrawGlyphIntoCell(cell, table, ascent + shift, glyph);
  return true;
}

const PassFace* GlyphDrawer::Draw(uint32_t code, const fontfile::GlyphTable& table, uint8_t* cell,
                                  int32_t shift) {
  const PassFace* face = FaceHasCharacter(primary_->dc, code) ? primary_.get() : fallbacks_.For(code, &table);
  // A face that has the character but fails to draw it ends the attempt; no further fallback is
  // asked.
  if (face == nullptr || !DrawCharacter(*face, code, table, cell, FaceShift(*face, table, shift))) return nullptr;
  return face;
}

std::unique_ptr<GlyphDrawer> CreateGlyphDrawer(const std::string& faceGbk, const FaceStyle& style,
                                               std::shared_ptr<FallbackNames> names) {
  std::unique_ptr<PassFace> primary = CreatePassFace(faceGbk, style.height, style.bold, style.italic);
  if (primary == nullptr || primary->dc == nullptr) return nullptr;
  return std::make_unique<GlyphDrawer>(faceGbk, std::move(primary), style, std::move(names));
}

