#include "platform/posix/Win32Gdi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <unordered_map>

#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/posix/FontMatch.h"
#include "platform/posix/GlyphRasterizer.h"
#include "util/SharedWork.h"

namespace {

// Code page 936 to Unicode, filled one lead byte at a time on first use: a glyph query must not pay
// for an iconv call. Threads drawing at once may ask; a lead byte is filled once, under the lock.
class CodePage936 {
 public:
  std::optional<char32_t> ToUnicode(UINT code) {
    if (code < 0x80) return static_cast<char32_t>(code);
    if (code < 0x8100 || code > 0xFEFF) return std::nullopt;
    const UINT lead = code >> 8;
    if (!filled_[lead].load(std::memory_order_acquire)) Fill(lead);
    const char32_t value = table_[code - 0x8100];
    if (value == 0) return std::nullopt;
    return value;
  }

 private:
  void Fill(UINT lead) {
    std::lock_guard<std::mutex> lock(fillMutex_);
    if (filled_[lead].load(std::memory_order_relaxed)) return;
    for (UINT trail = 0x40; trail <= 0xFE; ++trail) {
      const std::optional<char32_t> value = GbkCodeToUnicode(lead << 8 | trail);
      table_[(lead << 8 | trail) - 0x8100] = value.value_or(0);
    }
    filled_[lead].store(true, std::memory_order_release);
  }

  std::mutex fillMutex_;
  std::atomic<bool> filled_[256] = {};
  char32_t table_[0xFF00 - 0x8100] = {};
};

// The last glyph a font rendered: the glyph pass asks every glyph twice, for its size and its bits.
struct CachedGlyph {
  bool valid = false;
  UINT code = 0;
  bool found = false;
  raster::RasterGlyph glyph;
};

// A font is drawn by one thread at a time (its FreeType face and its last glyph are its own); fonts of
// different threads draw side by side.
struct FontObject {
  std::mutex mutex;  // guards matched (its face is opened on first need, its glyph slot) and last
  raster::MatchedFace matched;
  BYTE charSet = 0;
  bool italic = false;
  CachedGlyph last;
};
using FontRef = std::shared_ptr<FontObject>;

struct DcObject {
  uintptr_t font = 0;
};

// Handles are numbers that are never reused, so a stale or foreign handle finds nothing instead of
// freed memory. The tables are only looked up while fonts draw, so lookups share the lock; a font
// found stays alive while it is used, even when its handle is deleted meanwhile.
class GdiObjects {
 public:
  CodePage936 codePage;

  HFONT AddFont(std::shared_ptr<FontObject> font) {
    std::unique_lock lock(mutex_);
    const uintptr_t id = NextId();
    fonts_.emplace(id, std::move(font));
    return HandleOf<HFONT>(id);
  }
  HDC AddDc() {
    std::unique_lock lock(mutex_);
    const uintptr_t id = NextId();
    dcs_.emplace(id, DcObject{});
    return HandleOf<HDC>(id);
  }
  FontRef Font(const void* handle) const {
    std::shared_lock lock(mutex_);
    const auto found = fonts_.find(IdOf(handle));
    return found == fonts_.end() ? nullptr : found->second;
  }
  // The font selected into a context; null for an unknown context or one without a font.
  FontRef FontOfDc(const void* dc) const {
    std::shared_lock lock(mutex_);
    const auto context = dcs_.find(IdOf(dc));
    if (context == dcs_.end()) return nullptr;
    const auto found = fonts_.find(context->second.font);
    return found == fonts_.end() ? nullptr : found->second;
  }
  // Selects the font into the context: the font it had before (0 for none); nothing when either is unknown.
  std::optional<uintptr_t> Select(const void* dc, const void* font) {
    std::unique_lock lock(mutex_);
    const auto context = dcs_.find(IdOf(dc));
    if (context == dcs_.end() || fonts_.count(IdOf(font)) == 0) return std::nullopt;
    const uintptr_t previous = context->second.font;
    context->second.font = IdOf(font);
    return previous;
  }
  bool RemoveFont(const void* handle) {
    std::unique_lock lock(mutex_);
    return fonts_.erase(IdOf(handle)) != 0;
  }
  bool RemoveDc(const void* handle) {
    std::unique_lock lock(mutex_);
    return dcs_.erase(IdOf(handle)) != 0;
  }

 private:
  static uintptr_t IdOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }
  template <typename Handle>
  static Handle HandleOf(uintptr_t id) {
    return reinterpret_cast<Handle>(id);
  }
  uintptr_t NextId() { return next_ += 4; }

  mutable std::shared_mutex mutex_;
  uintptr_t next_ = 0x10000;
  std::unordered_map<uintptr_t, FontRef> fonts_;
  std::unordered_map<uintptr_t, DcObject> dcs_;
};

GdiObjects& Objects() {
  static GdiObjects* objects = new GdiObjects();  // outlives every static destructor that might use it
  return *objects;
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
  raster::SizedFace* face = font.matched.Sized();
  last.found = codePoint && face != nullptr && face->Render(*codePoint, &last.glyph);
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
  auto font = std::make_shared<FontObject>();
  font->matched = std::move(*matched);
  font->charSet = static_cast<BYTE>(charSet);
  font->italic = request.italic;
  return Objects().AddFont(std::move(font));
}

HDC WINAPI CreateCompatibleDC(HDC /*dc*/) {
  return Objects().AddDc();
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  const std::optional<uintptr_t> previous = Objects().Select(dc, object);
  return previous ? reinterpret_cast<HGDIOBJ>(*previous) : nullptr;
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
  const FontRef font = Objects().FontOfDc(dc);
  if (font == nullptr || metrics == nullptr) return FALSE;
  raster::LineMetrics line;
  {
    std::lock_guard<std::mutex> lock(font->mutex);  // the face may be opened now
    const raster::SizedFace* face = font->matched.Sized();
    if (face == nullptr) return FALSE;
    line = face->metrics();
  }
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
  const FontRef font = objects.FontOfDc(dc);
  if (font == nullptr) return GDI_ERROR;
  std::lock_guard<std::mutex> lock(font->mutex);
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
  return Objects().RemoveDc(dc) ? TRUE : FALSE;
}

int WINAPI AddFontResourceExA(LPCSTR fileName, DWORD /*flags*/, void* /*reserved*/) {
  return fileName != nullptr ? fontmatch::AddPrivateFontFile(fileName) : 0;
}

BOOL WINAPI RemoveFontResourceExA(LPCSTR fileName, DWORD /*flags*/, void* /*reserved*/) {
  return fileName != nullptr && fontmatch::RemovePrivateFontFile(fileName) ? TRUE : FALSE;
}

DWORD WINAPI GetFontData(HDC dc, DWORD table, DWORD offset, void* buffer, DWORD size) {
  const FontRef font = Objects().FontOfDc(dc);
  std::vector<uint8_t> bytes;
  const uint32_t tag = (table & 0xFF) << 24 | (table >> 8 & 0xFF) << 16 | (table >> 16 & 0xFF) << 8 | table >> 24;
  if (font == nullptr || table == 0) return GDI_ERROR;
  {
    std::lock_guard<std::mutex> lock(font->mutex);  // the face's stream is read
    if (!font->matched.LoadTable(tag, &bytes)) return GDI_ERROR;
  }
  if (offset > bytes.size()) return GDI_ERROR;
  const DWORD available = static_cast<DWORD>(bytes.size() - offset);
  if (buffer == nullptr) return available;
  const DWORD copied = std::min(available, size);
  std::memcpy(buffer, bytes.data() + offset, copied);
  return copied;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  return Objects().RemoveFont(object) ? TRUE : FALSE;
}

std::string MatchedFamily(HFONT font) {
  const FontRef object = Objects().Font(font);
  return object != nullptr ? object->matched.family : std::string();
}

namespace {

std::vector<char32_t> CodePoints(const std::vector<uint32_t>& gbkCodes) {
  GdiObjects& objects = Objects();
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
  // A face met for the first time is opened to read its character map: the faces are asked on every core.
  const std::vector<fontmatch::FaceCandidate> faces = fontmatch::InstalledFaces();
  std::vector<char> holds(faces.size(), 0);
  ForEachOnCores(faces.size(), [&](size_t i) { holds[i] = Holds(faces[i], codePoints) ? 1 : 0; });
  raster::SaveFaceFacts();  // the next run reads none of them again
  std::set<std::string> families;
  for (size_t i = 0; i < faces.size(); ++i) {
    if (holds[i] != 0) families.insert(faces[i].families.front());
  }
  return {families.begin(), families.end()};
}

int AddFontFileFace(const char* path, int index) {
  return path != nullptr && index >= 0 ? fontmatch::AddPrivateFontFile(path, index) : 0;
}

bool RemoveFontFileFace(const char* path, int index) {
  return path != nullptr && index >= 0 && fontmatch::RemovePrivateFontFile(path, index);
}

void AskTheFontItself(HDC dc) {
  const FontRef font = Objects().FontOfDc(dc);
  if (font == nullptr) return;
  std::lock_guard<std::mutex> lock(font->mutex);
  font->matched.ReadFactsFromTheFont();
}

bool FaceHasCharacter(HDC dc, uint32_t gbkCode) {
  GdiObjects& objects = Objects();
  const FontRef font = objects.FontOfDc(dc);
  if (font == nullptr) return false;
  std::lock_guard<std::mutex> lock(font->mutex);
  const std::optional<char32_t> codePoint = objects.codePage.ToUnicode(gbkCode);
  return codePoint && font->matched.HasGlyph(*codePoint);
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
  const FontRef font = objects.FontOfDc(dc);
  std::vector<uint32_t> held;
  if (font == nullptr) return held;
  std::lock_guard<std::mutex> lock(font->mutex);
  for (const uint32_t code : gbkCodes) {
    const std::optional<char32_t> codePoint = objects.codePage.ToUnicode(code);
    if (codePoint && font->matched.HasGlyph(*codePoint)) held.push_back(code);
  }
  return held;
}

std::vector<uint32_t> DeclaredCharSets(const std::string& /*faceNameGbk*/) {
  return {DEFAULT_CHARSET};
}
