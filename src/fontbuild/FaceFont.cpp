/*
 * Creates GDI fonts by face name and finds out whether the system really serves the face that was
 * asked for. CreateFaceFont tries one character set after another and lets IsOwnFace judge each
 * font; SelectedFaceFont wraps the outcome with a drawing context and frees both.
 */
#include "fontbuild/FaceFont.h"

#include <algorithm>
#include <vector>

#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

HFONT CreateInCharSet(const std::string& faceGbk, int height, bool bold, bool italic, DWORD charSet) {
  return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? 1 : 0, 0, 0, charSet,
                     OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, faceGbk.c_str());
}

}  // namespace

// The direct comparison comes first and spares the lookup of installed names; that lookup is
// needed when a family is asked for by one name and reported by another. A null font is never the
// named face.
bool IsOwnFace(HFONT font, const std::string& faceGbk) {
  const std::string matched = font != nullptr ? MatchedFamily(font) : std::string();
  if (matched.empty()) return false;
  if (SameFaceName(matched, GbkToUtf8(faceGbk))) return true;
  std::vector<std::string> names;
  InstalledFamily(faceGbk, &names);
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return SameFaceName(name, matched); });
}

// The caller owns the one font returned and must delete it. Each attempt that fails is deleted
// here, and the first font is kept until a better one is found, as it is the answer when none is.
HFONT CreateFaceFont(const std::string& faceGbk, int height, bool bold, bool italic) {
  HFONT font = CreateInCharSet(faceGbk, height, bold, italic, GB2312_CHARSET);
  if (font == nullptr || IsOwnFace(font, faceGbk)) return font;
  for (const uint32_t charSet : DeclaredCharSets(faceGbk)) {
    if (charSet == GB2312_CHARSET) continue;
    HFONT own = CreateInCharSet(faceGbk, height, bold, italic, charSet);
    if (own != nullptr && IsOwnFace(own, faceGbk)) {
      DeleteObject(font);
      return own;
    }
    if (own != nullptr) DeleteObject(own);
  }
  return font;
}

SelectedFaceFont::SelectedFaceFont(const std::string& faceGbk, int height) {
  font = CreateFaceFont(faceGbk, height);
  if (font != nullptr) dc = CreateCompatibleDC(nullptr);
  if (dc != nullptr) SelectObject(dc, font);
}

SelectedFaceFont::~SelectedFaceFont() {
  // The context goes first: GDI does not allow a font to be deleted while it is selected into one.
  if (dc != nullptr) DeleteDC(dc);
  if (font != nullptr) DeleteObject(font);
}

std::string SelectedFaceFont::MatchedFamily() const { return font != nullptr ? ::MatchedFamily(font) : std::string(); }
