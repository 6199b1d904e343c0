#include "app/windows/ButtonFont.h"

#include <cstring>
#include <vector>

#include "app/WindowWords.h"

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
  for (const WORD glyph : glyphs) {
    if (glyph == 0xFFFF) return false;
  }
  return true;
}

HFONT ButtonFont() {
  static const HFONT font = CreateFontWithCharacters(WindowWordsWide());
  return font;
}
