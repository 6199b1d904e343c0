// What the real GDI tells of a font: the face that serves it, and the installed faces.
#include "platform/GlyphSources.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <set>
#include <vector>

#include "platform/FontNameTable.h"
#include "platform/TextCodes.h"

namespace {

// Selects a 24-pixel font of the named face into a memory context, gives the context to ask, and frees
// both; false when either cannot be made.
template <typename Ask>
bool AskSelectedFont(const std::wstring& name, Ask ask) {
  if (name.empty() || name.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfHeight = -24;
  query.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(query.lfFaceName, name.c_str(), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&query);
  HDC dc = font != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
  bool answer = false;
  if (dc != nullptr) {
    HGDIOBJ previous = SelectObject(dc, font);
    answer = ask(dc);
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  if (font != nullptr) DeleteObject(font);
  return answer;
}

// The face name GDI reports for the font selected into dc (UTF-8).
std::string SelectedFaceName(HDC dc) {
  wchar_t face[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc, LF_FACESIZE, face);
  return length > 0 ? Utf8FromWide(std::wstring_view(face, wcsnlen(face, LF_FACESIZE))) : std::string();
}

}  // namespace

std::string MatchedFamily(HFONT font) {
  LOGFONTA record{};
  if (font == nullptr || GetObjectA(font, sizeof record, &record) != sizeof record) return {};
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return {};
  HGDIOBJ previous = SelectObject(dc, font);
  std::string face = SelectedFaceName(dc);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return face;
}

namespace {

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD /*type*/, LPARAM names) {
  // Vertical variants ("@name") are the same faces turned for vertical text.
  if (font->lfFaceName[0] != L'@') {
    reinterpret_cast<std::set<std::string>*>(names)->insert(Utf8FromWide(font->lfFaceName));
  }
  return 1;
}

// Every installed family the system enumerates, by the names it knows them by.
std::vector<std::string> InstalledFamilies() {
  std::set<std::string> names;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return {};
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &query, reinterpret_cast<FONTENUMPROCW>(&CollectFace),
                      reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  return std::vector<std::string>(names.begin(), names.end());
}

std::wstring Utf16Characters(const std::vector<uint32_t>& gbkCodes) {
  std::wstring characters;
  for (const uint32_t code : gbkCodes) {
    const std::optional<char32_t> c = GbkCodeToUnicode(code);
    if (c && *c <= 0xFFFF) characters.push_back(static_cast<wchar_t>(*c));
  }
  return characters;
}

// Whether the family's own face (not one the system puts in its place) maps any of the characters.
bool FamilyHoldsAny(const std::string& familyUtf8, const std::wstring& characters) {
  if (characters.empty()) return false;
  return AskSelectedFont(WideFromUtf8(familyUtf8), [&](HDC dc) {
    if (!SameFaceName(SelectedFaceName(dc), familyUtf8)) return false;
    std::vector<WORD> indices(characters.size());
    return GetGlyphIndicesW(dc, characters.c_str(), static_cast<int>(characters.size()), indices.data(),
                            GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
           std::any_of(indices.begin(), indices.end(), [](WORD index) { return index != 0xFFFF; });
  });
}

}  // namespace

std::vector<std::string> ListFacesHolding(const std::vector<uint32_t>& gbkCodes) {
  // Asking a face means creating a font of it: answers are kept per family and question for the life of
  // the process, so a chooser opened again asks only the families installed since.
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::wstring>, bool> answers;
  const std::wstring characters = Utf16Characters(gbkCodes);
  std::vector<std::string> holding;
  for (const std::string& family : InstalledFamilies()) {
    std::lock_guard<std::mutex> lock(mutex);
    auto [answer, asked] = answers.try_emplace({family, characters}, false);
    if (asked) answer->second = FamilyHoldsAny(family, characters);
    if (answer->second) holding.push_back(family);
  }
  return holding;
}

// ---- Faces as the build checks them ----

void AskTheFontItself(HDC /*dc*/) {}  // GetGlyphIndicesW asks the font every time

bool FaceHasCharacter(HDC dc, uint32_t gbkCode) {
  const std::optional<char32_t> codePoint = GbkCodeToUnicode(gbkCode);
  if (!codePoint || *codePoint > 0xFFFF) return false;
  const wchar_t character = static_cast<wchar_t>(*codePoint);
  WORD index = 0;
  return GetGlyphIndicesW(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
}

namespace {

// The face GDI selects for a name, with every family name its own 'name' table carries.
struct SelectedFace {
  std::string face;                // UTF-8, as GetTextFaceW reports it
  std::vector<std::string> names;  // UTF-8
};

bool SelectFace(const std::wstring& name, SelectedFace* out) {
  return AskSelectedFont(name, [&](HDC dc) {
    out->face = SelectedFaceName(dc);
    constexpr DWORD kNameTag = 'n' | 'a' << 8 | 'm' << 16 | 'e' << 24;
    const DWORD size = GetFontData(dc, kNameTag, 0, nullptr, 0);
    if (size != GDI_ERROR && size > 0) {
      std::vector<uint8_t> table(size);
      if (GetFontData(dc, kNameTag, 0, table.data(), size) == size) out->names = FamilyNamesInNameTable(table);
    }
    if (!out->face.empty() && std::find(out->names.begin(), out->names.end(), out->face) == out->names.end()) {
      out->names.insert(out->names.begin(), out->face);
    }
    return !out->face.empty();
  });
}

int CALLBACK FindStyle(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD type, LPARAM wanted) {
  const auto* style = reinterpret_cast<const std::pair<bool, bool>*>(wanted);
  const bool bold = font->lfWeight >= 600, italic = font->lfItalic != 0;
  // Only outline faces of their own count; a stop (0) says one was found. OpenType faces with
  // PostScript outlines (CFF) come without TRUETYPE_FONTTYPE, so only bitmap faces are left out.
  return (type & RASTER_FONTTYPE) == 0 && bold == style->first && italic == style->second ? 0 : 1;
}

bool Carries(const SelectedFace& selected, const std::string& nameUtf8) {
  return std::any_of(selected.names.begin(), selected.names.end(),
                     [&](const std::string& name) { return SameFaceName(name, nameUtf8); });
}

// The installed face that carries a name (UTF-8) among its own names. The system knows a family by
// its localised name only in the user's language (Wine, a Windows of another language): a name it does
// not resolve is looked up in the installed faces' own name tables, as fontconfig does on Linux. Names
// found that way are kept, since a build creates many fonts; one is looked up again once it no longer
// selects its face (a font file removed), and a name not found is never kept (a font file added later).
bool FaceCarrying(const std::string& nameUtf8, SelectedFace* out) {
  static std::mutex mutex;
  static std::map<std::string, std::wstring> found;  // a name → the family to select it by
  std::lock_guard<std::mutex> lock(mutex);
  if (const auto known = found.find(nameUtf8); known != found.end()) {
    if (SelectFace(known->second, out) && Carries(*out, nameUtf8)) return true;
    found.erase(known);
  }
  *out = SelectedFace{};
  if (SelectFace(WideFromUtf8(nameUtf8), out) && Carries(*out, nameUtf8)) return true;
  for (const std::string& installed : InstalledFamilies()) {
    *out = SelectedFace{};
    if (SelectFace(WideFromUtf8(installed), out) && Carries(*out, nameUtf8)) {
      found.emplace(nameUtf8, WideFromUtf8(installed));
      return true;
    }
  }
  *out = SelectedFace{};
  return false;
}

}  // namespace

std::string InstalledFamily(const std::string& faceNameGbk, std::vector<std::string>* alsoKnownAs) {
  if (alsoKnownAs != nullptr) alsoKnownAs->clear();
  SelectedFace selected;
  if (!FaceCarrying(GbkToUtf8(faceNameGbk), &selected)) return {};
  if (alsoKnownAs != nullptr) *alsoKnownAs = selected.names;
  return selected.face;
}

HFONT WINAPI GbkCreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                            DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                            DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  // The face by the name the system knows it by (see FaceCarrying); a name no face carries goes as it is.
  std::wstring name = WideFromGbk(face != nullptr ? face : "");
  SelectedFace selected;
  if (!name.empty() && FaceCarrying(GbkToUtf8(face), &selected)) name = WideFromUtf8(selected.face);
  return CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                     outPrecision, clipPrecision, quality, pitchAndFamily, face != nullptr ? name.c_str() : nullptr);
}

bool FamilyHasOwnStyle(const std::string& faceNameGbk, bool bold, bool italic) {
  if (!bold && !italic) return false;
  const std::wstring name = WideFromGbk(faceNameGbk);
  if (name.empty() || name.size() >= LF_FACESIZE) return false;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(query.lfFaceName, name.c_str(), LF_FACESIZE - 1);
  std::pair<bool, bool> wanted{bold, italic};
  const int result = EnumFontFamiliesExW(dc, &query, reinterpret_cast<FONTENUMPROCW>(&FindStyle),
                                         reinterpret_cast<LPARAM>(&wanted), 0);
  ReleaseDC(nullptr, dc);
  return result == 0;
}

std::vector<uint32_t> CharactersOfFace(HDC dc, const std::vector<uint32_t>& gbkCodes) {
  std::vector<uint32_t> asked;
  std::wstring characters;
  for (const uint32_t code : gbkCodes) {
    const std::optional<char32_t> c = GbkCodeToUnicode(code);
    if (!c || *c > 0xFFFF) continue;
    asked.push_back(code);
    characters.push_back(static_cast<wchar_t>(*c));
  }
  std::vector<uint32_t> held;
  std::vector<WORD> indices(characters.size());
  if (characters.empty() || GetGlyphIndicesW(dc, characters.c_str(), static_cast<int>(characters.size()),
                                             indices.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    return held;
  }
  for (size_t i = 0; i < asked.size(); ++i) {
    if (indices[i] != 0xFFFF) held.push_back(asked[i]);
  }
  return held;
}

namespace {

int CALLBACK CollectCharSet(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD /*type*/, LPARAM sets) {
  auto* found = reinterpret_cast<std::vector<uint32_t>*>(sets);
  if (std::find(found->begin(), found->end(), font->lfCharSet) == found->end()) found->push_back(font->lfCharSet);
  return 1;
}

}  // namespace

std::vector<uint32_t> DeclaredCharSets(const std::string& faceNameGbk) {
  // The system lists a face once for each character set its code pages declare.
  std::wstring name = WideFromGbk(faceNameGbk);
  SelectedFace selected;
  if (FaceCarrying(GbkToUtf8(faceNameGbk), &selected)) name = WideFromUtf8(selected.face);
  std::vector<uint32_t> sets;
  if (name.empty() || name.size() >= LF_FACESIZE) return sets;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return sets;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(query.lfFaceName, name.c_str(), LF_FACESIZE - 1);
  EnumFontFamiliesExW(dc, &query, reinterpret_cast<FONTENUMPROCW>(&CollectCharSet), reinterpret_cast<LPARAM>(&sets),
                      0);
  ReleaseDC(nullptr, dc);
  constexpr uint32_t kPreferred[] = {GB2312_CHARSET, CHINESEBIG5_CHARSET, SHIFTJIS_CHARSET, HANGUL_CHARSET,
                                     JOHAB_CHARSET};
  auto rank = [&](uint32_t set) {
    return std::find(std::begin(kPreferred), std::end(kPreferred), set) - std::begin(kPreferred);
  };
  std::stable_sort(sets.begin(), sets.end(), [&](uint32_t a, uint32_t b) { return rank(a) < rank(b); });
  return sets;
}

DWORD WINAPI GbkGetGlyphOutlineA(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                                 LPVOID buffer, const MAT2* matrix) {
  // The code is the game's GBK code whatever character set the font was made for (a Japanese or a
  // Traditional Chinese face reads its codes in its own code page).
  const std::optional<char32_t> c = GbkCodeToUnicode(character);
  if (!c || *c > 0xFFFF) return GDI_ERROR;
  return GetGlyphOutlineW(dc, static_cast<UINT>(*c), format, metrics, bufferSize, buffer, matrix);
}

// ---- The player's own font files ----

namespace {

// Whether a file's collection header (if it has one) claims no more faces than its size holds offsets
// for: the system would otherwise try each face it claims.
bool FaceCountFitsSize(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  unsigned char header[12] = {};
  DWORD got = 0;
  LARGE_INTEGER size{};
  const bool read = ReadFile(file, header, sizeof header, &got, nullptr) && GetFileSizeEx(file, &size);
  CloseHandle(file);
  if (!read) return false;
  if (got < sizeof header || std::memcmp(header, "ttcf", 4) != 0) return true;
  const uint64_t faces = uint64_t{header[8]} << 24 | uint64_t{header[9]} << 16 | uint64_t{header[10]} << 8 | header[11];
  return 12 + 4 * faces <= static_cast<uint64_t>(size.QuadPart);
}

}  // namespace

int AddFontFileFace(const char* path, int index) {
  if (path == nullptr || index < 0 || !FaceCountFitsSize(path)) return 0;
  return AddFontResourceExA(path, FR_PRIVATE, nullptr);
}

bool RemoveFontFileFace(const char* path, int index) {
  return path != nullptr && index >= 0 && RemoveFontResourceExA(path, FR_PRIVATE, nullptr) != 0;
}
