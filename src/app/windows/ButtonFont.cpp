#include "app/windows/ButtonFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/WindowWords.h"
#include "app/windows/TopDownPixels.h"

namespace {

// Chinese faces of Windows itself, in order of preference; used only when installed.
const wchar_t* const kPreferredFaces[] = {
    L"Microsoft YaHei UI", L"Microsoft YaHei", L"DengXian", L"SimSun", L"NSimSun", L"SimHei",
};

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  // "@" faces are the vertical forms of a face: sideways glyphs.
  if (font->lfFaceName[0] != L'@') {
    reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
  }
  return 1;
}

std::vector<std::wstring> ChineseFaces() {
  std::vector<std::wstring> faces;
  LOGFONTW query;
  std::memset(&query, 0, sizeof query);
  query.lfCharSet = GB2312_CHARSET;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, screen);
  return faces;
}

// The installed Chinese faces, those of kPreferredFaces first.
std::vector<std::wstring> CandidateFaces() {
  const std::vector<std::wstring> installed = ChineseFaces();
  std::vector<std::wstring> candidates;
  for (const wchar_t* preferred : kPreferredFaces) {
    for (const std::wstring& face : installed) {
      if (_wcsicmp(face.c_str(), preferred) == 0) {
        candidates.push_back(face);
        break;
      }
    }
  }
  candidates.insert(candidates.end(), installed.begin(), installed.end());
  return candidates;
}

HFONT CreateButtonFont(const std::wstring& face) {
  LOGFONTW record;
  std::memset(&record, 0, sizeof record);
  record.lfHeight = -kButtonFontPixelHeight;
  record.lfWeight = FW_NORMAL;
  record.lfCharSet = GB2312_CHARSET;
  record.lfOutPrecision = OUT_TT_PRECIS;
  record.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  record.lfQuality = DEFAULT_QUALITY;
  wcsncpy(record.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&record);
}

// Whether the system draws `text` in `font` with grey edges. Without them, a face drawn from its outlines
// at this small size loses the strokes thinner than a pixel row: a bar or a dot of a character here and
// there (a Chinese face under Wine, which leaves smoothing off at the sizes the face's own table asks).
bool DrawsSmoothed(HFONT font, const std::wstring& text) {
  constexpr int kWidth = 256, kHeight = 32;
  const BITMAPINFO info = TopDownRgbFormat(kWidth, kHeight);
  HDC memory = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) {
    DeleteDC(memory);
    return false;
  }
  HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
  HGDIOBJ previousFont = SelectObject(memory, font);
  RECT all{0, 0, kWidth, kHeight};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, RGB(0, 0, 0));
  TextOutW(memory, 2, 2, text.c_str(), static_cast<int>(std::min<size_t>(text.size(), 12)));
  GdiFlush();
  bool grey = false;
  const auto* pixel = static_cast<const unsigned char*>(bits);
  for (int i = 0; i < kWidth * kHeight && !grey; ++i, pixel += 4) {
    grey = (pixel[0] > 32 && pixel[0] < 224) || (pixel[1] > 32 && pixel[1] < 224) || (pixel[2] > 32 && pixel[2] < 224);
  }
  SelectObject(memory, previousFont);
  SelectObject(memory, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return grey;
}

}  // namespace

HFONT CreateFontWithCharacters(const std::wstring& text) {
  for (const std::wstring& face : CandidateFaces()) {
    HFONT font = CreateButtonFont(face);
    if (font == nullptr) continue;
    if (FontHasCharacters(font, text)) return font;
    DeleteObject(font);
  }
  return nullptr;
}

HFONT CreateSmoothFontWithCharacters(const std::wstring& text) {
  for (const std::wstring& face : CandidateFaces()) {
    HFONT font = CreateButtonFont(face);
    if (font == nullptr) continue;
    if (FontHasCharacters(font, text) && DrawsSmoothed(font, text)) return font;
    DeleteObject(font);
  }
  return CreateFontWithCharacters(text);
}

std::wstring WindowWordsWide() {
  std::wstring characters;
  for (const char32_t c : WindowCharacters()) {
    if (c < 0x10000) {
      characters.push_back(static_cast<wchar_t>(c));
    } else {
      characters.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      characters.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return characters;
}

bool FontHasCharacters(HFONT font, const std::wstring& text) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ replaced = SelectObject(memory, font);
  std::vector<WORD> glyphs(text.size());
  const DWORD converted = GetGlyphIndicesW(memory, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                           GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(memory, replaced);
  DeleteDC(memory);
  if (converted != text.size()) return false;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // Line breaks and tabs are laid out, not drawn: a face needs no glyph for them.
    if (glyphs[i] == 0xFFFF && text[i] >= L' ') return false;
  }
  return true;
}

HFONT ButtonFont() {
  static const HFONT font = CreateFontWithCharacters(WindowWordsWide());
  return font;
}
