#include "platform/posix/Win32Gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/posix/FontMatch.h"
#include "platform/posix/GlyphRasterizer.h"

namespace {

// Code page 936 to Unicode, filled one lead byte at a time on first use: a glyph query must not pay
// for an iconv call.
class CodePage936 {
 public:
  std::optional<char32_t> ToUnicode(UINT code) {
    if (code < 0x80) return static_cast<char32_t>(code);
    if (code < 0x8100 || code > 0xFEFF) return std::nullopt;
    const UINT lead = code >> 8;
    if (!filled_[lead]) Fill(lead);
    const char32_t value = table_[code - 0x8100];
    if (value == 0) return std::nullopt;
    return value;
  }

 private:
  void Fill(UINT lead) {
    for (UINT trail = 0x40; trail <= 0xFE; ++trail) {
      const std::optional<char32_t> value = GbkCodeToUnicode(lead << 8 | trail);
      table_[(lead << 8 | trail) - 0x8100] = value.value_or(0);
    }
    filled_[lead] = true;
  }

  bool filled_[256] = {};
  char32_t table_[0xFF00 - 0x8100] = {};
};

// The last glyph a font rendered: the glyph pass asks every glyph twice, for its size and its bits.
struct CachedGlyph {
  bool valid = false;
  UINT code = 0;
  bool found = false;
  raster::RasterGlyph glyph;
};

struct FontObject {
  raster::MatchedFace matched;
  BYTE charSet = 0;
  bool italic = false;
  CachedGlyph last;
};

struct DcObject {
  uintptr_t font = 0;
};

// Handles are numbers that are never reused, so a stale or foreign handle finds nothing instead of
// freed memory.
class GdiObjects {
 public:
  std::mutex mutex;
  CodePage936 codePage;

  uintptr_t AddFont(std::unique_ptr<FontObject> font) {
    const uintptr_t id = NextId();
    fonts_.emplace(id, std::move(font));
    return id;
  }
  uintptr_t AddDc() {
    const uintptr_t id = NextId();
    dcs_.emplace(id, DcObject{});
    return id;
  }
  FontObject* Font(uintptr_t id) {
    const auto found = fonts_.find(id);
    return found == fonts_.end() ? nullptr : found->second.get();
  }
  DcObject* Dc(uintptr_t id) {
    const auto found = dcs_.find(id);
    return found == dcs_.end() ? nullptr : &found->second;
  }
  bool RemoveFont(uintptr_t id) { return fonts_.erase(id) != 0; }
  bool RemoveDc(uintptr_t id) { return dcs_.erase(id) != 0; }

 private:
  uintptr_t NextId() { return next_ += 4; }

  uintptr_t next_ = 0x10000;
  std::unordered_map<uintptr_t, std::unique_ptr<FontObject>> fonts_;
  std::unordered_map<uintptr_t, DcObject> dcs_;
};

GdiObjects& Objects() {
  static GdiObjects* objects = new GdiObjects();  // outlives every static destructor that might use it
  return *objects;
}

uintptr_t IdOf(const void* handle) {
  return reinterpret_cast<uintptr_t>(handle);
}
template <typename Handle>
Handle HandleOf(uintptr_t id) {
  return reinterpret_cast<Handle>(id);
}

bool IsIdentity(const MAT2& m) {
  return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0 &&
         m.eM12.value == 0 && m.eM12.fract == 0 && m.eM21.value == 0 && m.eM21.fract == 0;
}

void Render(GdiObjects& objects, FontObject& font, UINT code) {
  CachedGlyph& last = font.last;
  last.valid = true;
  last.code = code;
  last.found = false;
  // A code the code page does not decode has no character to draw; one the face lacks is drawn as the
  // face's missing glyph.
  const std::optional<char32_t> codePoint = objects.codePage.ToUnicode(code);
  last.found = codePoint && font.matched.face->Render(*codePoint, &last.glyph);
}

}  // namespace

HFONT WINAPI CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                         DWORD italic, DWORD /*underline*/, DWORD /*strikeOut*/, DWORD charSet,
                         DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/,
                         DWORD /*pitchAndFamily*/, LPCSTR faceName) {
  fontmatch::FaceRequest request;
  // The whole name is used, not its first LF_FACESIZE − 1 bytes: a long family name still finds its face.
  request.family = faceName != nullptr ? GbkToUtf8(faceName) : "";
  request.simplifiedChinese = charSet == GB2312_CHARSET;
  request.weight = weight == FW_DONTCARE ? FW_NORMAL : weight;
  request.italic = italic != 0;
  std::optional<raster::MatchedFace> matched = raster::OpenMatchedFace(request, height);
  if (!matched) return nullptr;
  auto font = std::make_unique<FontObject>();
  font->matched = std::move(*matched);
  font->charSet = static_cast<BYTE>(charSet);
  font->italic = request.italic;

  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  return HandleOf<HFONT>(objects.AddFont(std::move(font)));
}

HDC WINAPI CreateCompatibleDC(HDC /*dc*/) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  return HandleOf<HDC>(objects.AddDc());
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  DcObject* context = objects.Dc(IdOf(dc));
  if (context == nullptr || objects.Font(IdOf(object)) == nullptr) return nullptr;
  const uintptr_t previous = context->font;
  context->font = IdOf(object);
  return HandleOf<HGDIOBJ>(previous);
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  const DcObject* context = objects.Dc(IdOf(dc));
  const FontObject* font = context != nullptr ? objects.Font(context->font) : nullptr;
  if (font == nullptr || metrics == nullptr) return FALSE;
  const raster::LineMetrics& line = font->matched.face->metrics();
  *metrics = TEXTMETRICA{};
  metrics->tmAscent = line.size.ascent;
  metrics->tmDescent = line.size.descent;
  metrics->tmHeight = line.size.ascent + line.size.descent;
  metrics->tmInternalLeading = line.internalLeading;
  metrics->tmExternalLeading = line.externalLeading;
  metrics->tmAveCharWidth = line.averageCharWidth;
  metrics->tmMaxCharWidth = line.maxCharWidth;
  metrics->tmWeight = line.weight;
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFF;
  metrics->tmDefaultChar = 0x1F;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = font->italic ? 1 : 0;
  metrics->tmPitchAndFamily =
      static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (line.fixedPitch ? 0 : TMPF_FIXED_PITCH));
  metrics->tmCharSet = font->charSet;
  return TRUE;
}

DWORD WINAPI GetGlyphOutlineA(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                              LPVOID buffer, const MAT2* matrix) {
  if (format != GGO_GRAY4_BITMAP || metrics == nullptr || matrix == nullptr || !IsIdentity(*matrix))
    return GDI_ERROR;
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  const DcObject* context = objects.Dc(IdOf(dc));
  FontObject* font = context != nullptr ? objects.Font(context->font) : nullptr;
  if (font == nullptr) return GDI_ERROR;

  if (!font->last.valid || font->last.code != character) Render(objects, *font, character);
  if (!font->last.found) return GDI_ERROR;
  const raster::RasterGlyph& glyph = font->last.glyph;
  metrics->gmBlackBoxX = glyph.blackBoxX;
  metrics->gmBlackBoxY = glyph.blackBoxY;
  metrics->gmptGlyphOrigin = POINT{glyph.originX, glyph.originY};
  metrics->gmCellIncX = glyph.advanceX;
  metrics->gmCellIncY = 0;
  const DWORD size = static_cast<DWORD>(glyph.bits.size());
  if (bufferSize == 0 || buffer == nullptr) return size;
  if (bufferSize < size) return GDI_ERROR;
  std::memcpy(buffer, glyph.bits.data(), size);
  return size;
}

BOOL WINAPI DeleteDC(HDC dc) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  return objects.RemoveDc(IdOf(dc)) ? TRUE : FALSE;
}

int WINAPI AddFontResourceExA(LPCSTR fileName, DWORD /*flags*/, void* /*reserved*/) {
  return fileName != nullptr ? fontmatch::AddPrivateFontFile(fileName) : 0;
}

BOOL WINAPI RemoveFontResourceExA(LPCSTR fileName, DWORD /*flags*/, void* /*reserved*/) {
  return fileName != nullptr && fontmatch::RemovePrivateFontFile(fileName) ? TRUE : FALSE;
}

DWORD WINAPI GetFontData(HDC dc, DWORD table, DWORD offset, void* buffer, DWORD size) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  const DcObject* context = objects.Dc(IdOf(dc));
  const FontObject* font = context != nullptr ? objects.Font(context->font) : nullptr;
  std::vector<uint8_t> bytes;
  const uint32_t tag = (table & 0xFF) << 24 | (table >> 8 & 0xFF) << 16 | (table >> 16 & 0xFF) << 8 | table >> 24;
  if (font == nullptr || table == 0 || !font->matched.face->LoadTable(tag, &bytes) || offset > bytes.size()) {
    return GDI_ERROR;
  }
  const DWORD available = static_cast<DWORD>(bytes.size() - offset);
  if (buffer == nullptr) return available;
  const DWORD copied = std::min(available, size);
  std::memcpy(buffer, bytes.data() + offset, copied);
  return copied;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  return objects.RemoveFont(IdOf(object)) ? TRUE : FALSE;
}

std::string MatchedFamily(HFONT font) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  const FontObject* object = objects.Font(IdOf(font));
  return object != nullptr ? object->matched.family : std::string();
}

namespace {

std::vector<char32_t> CodePoints(const std::vector<uint32_t>& gbkCodes) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  std::vector<char32_t> codePoints;
  for (const uint32_t code : gbkCodes) {
    if (const std::optional<char32_t> c = objects.codePage.ToUnicode(code)) codePoints.push_back(*c);
  }
  return codePoints;
}

bool Holds(const fontmatch::FaceCandidate& face, const std::vector<char32_t>& codePoints) {
  return !face.families.empty() && raster::FaceMapsAnyOf(face.file, face.index, codePoints);
}

}  // namespace

std::vector<std::string> ListFacesHolding(const std::vector<uint32_t>& gbkCodes) {
  const std::vector<char32_t> codePoints = CodePoints(gbkCodes);
  std::set<std::string> families;
  for (const fontmatch::FaceCandidate& face : fontmatch::InstalledFaces()) {
    if (Holds(face, codePoints)) families.insert(face.families.front());
  }
  return {families.begin(), families.end()};
}

int AddFontFileFace(const char* path, int index) {
  return path != nullptr && index >= 0 ? fontmatch::AddPrivateFontFile(path, index) : 0;
}

bool RemoveFontFileFace(const char* path, int index) {
  return path != nullptr && index >= 0 && fontmatch::RemovePrivateFontFile(path, index);
}

bool FaceHasCharacter(HDC dc, uint32_t gbkCode) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  const DcObject* context = objects.Dc(IdOf(dc));
  const FontObject* font = context != nullptr ? objects.Font(context->font) : nullptr;
  if (font == nullptr) return false;
  const std::optional<char32_t> codePoint = objects.codePage.ToUnicode(gbkCode);
  return codePoint && font->matched.face->HasGlyph(*codePoint);
}

std::string InstalledFamily(const std::string& faceNameGbk, std::vector<std::string>* alsoKnownAs) {
  std::vector<std::string> names = fontmatch::InstalledFamilyNames(GbkToUtf8(faceNameGbk));
  std::string family = names.empty() ? std::string() : names.front();
  if (alsoKnownAs != nullptr) *alsoKnownAs = std::move(names);
  return family;
}

bool FamilyHasOwnStyle(const std::string& faceNameGbk, bool bold, bool italic) {
  return fontmatch::FamilyHasStyle(GbkToUtf8(faceNameGbk), bold, italic);
}

std::vector<uint32_t> CharactersOfFace(HDC dc, const std::vector<uint32_t>& gbkCodes) {
  GdiObjects& objects = Objects();
  std::lock_guard<std::mutex> lock(objects.mutex);
  const DcObject* context = objects.Dc(IdOf(dc));
  const FontObject* font = context != nullptr ? objects.Font(context->font) : nullptr;
  std::vector<uint32_t> held;
  if (font == nullptr) return held;
  for (const uint32_t code : gbkCodes) {
    const std::optional<char32_t> codePoint = objects.codePage.ToUnicode(code);
    if (codePoint && font->matched.face->HasGlyph(*codePoint)) held.push_back(code);
  }
  return held;
}

std::vector<uint32_t> DeclaredCharSets(const std::string& /*faceNameGbk*/) {
  return {DEFAULT_CHARSET};
}
