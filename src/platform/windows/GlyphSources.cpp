// What the real GDI tells of a font's glyph sources: the face that serves it. Its font linking, which
// draws characters the face lacks from other faces, happens out of sight, so no per-face counts and
// no missing codes are reported here.
#include "platform/GlyphSources.h"

#include <cwchar>
#include <set>

#include "platform/windows/WideText.h"

bool GetGlyphSourceCounts(HFONT font, GlyphSourceCounts* out) {
  if (font == nullptr || out == nullptr) return false;
  LOGFONTA record{};
  if (GetObjectA(font, sizeof record, &record) != sizeof record) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  HGDIOBJ previous = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  DeleteDC(dc);

  *out = GlyphSourceCounts{};
  out->requestedFace = Utf8FromWide(WideFromGbk(record.lfFaceName));
  if (length > 0) out->matchedFace = Utf8FromWide(std::wstring_view(face, wcsnlen(face, LF_FACESIZE)));
  return true;
}

namespace {

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD /*type*/, LPARAM names) {
  // Vertical variants ("@name") are the same faces turned for vertical text.
  if (font->lfFaceName[0] != L'@') {
    reinterpret_cast<std::set<std::string>*>(names)->insert(Utf8FromWide(font->lfFaceName));
  }
  return 1;
}

}  // namespace

std::vector<std::string> ListChineseFaces() {
  std::set<std::string> names;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return {};
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  EnumFontFamiliesExW(dc, &query, reinterpret_cast<FONTENUMPROCW>(&CollectFace),
                      reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  return std::vector<std::string>(names.begin(), names.end());
}
