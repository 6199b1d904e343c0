// A font selected into a memory context, made the way the glyph pass makes it, and released at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"

inline constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The Chinese faces the tests rely on (installed by scripts/install-deps.sh); the second one is face 1
// of a collection.
inline const std::vector<std::string> kChineseFaces = {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono",
                                                       "AR PL SungtiL GB", "AR PL KaitiM GB"};

class SelectedFont {
 public:
  // faceUtf8 is converted to GBK, as the core holds face names.
  SelectedFont(const std::string& faceUtf8, int height, DWORD charSet = GB2312_CHARSET) {
    const std::string face = Utf8ToGbk(faceUtf8);
    font_ = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, OUT_CHARACTER_PRECIS,
                        CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, face.c_str());
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, font_);
  }
  ~SelectedFont() {
    DeleteDC(dc_);
    DeleteObject(font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

  HFONT font() const { return font_; }
  HDC dc() const { return dc_; }

  TEXTMETRICA Metrics() const {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    return metrics;
  }
  std::string Family() const { return MatchedFamily(font_); }

  // The glyph pass's two calls: the size, then the bits into a buffer of that size.
  struct Glyph {
    DWORD size = GDI_ERROR;
    DWORD fetched = GDI_ERROR;
    GLYPHMETRICS metrics{};
    std::vector<uint8_t> bits;
  };
  Glyph Fetch(UINT code) const {
    Glyph glyph;
    glyph.size = GetGlyphOutlineA(dc_, code, GGO_GRAY4_BITMAP, &glyph.metrics, 0, nullptr, &kIdentity);
    if (glyph.size == GDI_ERROR) return glyph;
    glyph.bits.assign(glyph.size + 4, 0xEE);
    glyph.fetched = GetGlyphOutlineA(dc_, code, GGO_GRAY4_BITMAP, &glyph.metrics, glyph.size,
                                     glyph.bits.data(), &kIdentity);
    glyph.bits.resize(glyph.size);
    return glyph;
  }

 private:
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
};

// GBK code (lead × 256 + trail, or the byte of an ASCII character) of a UTF-8 character.
inline UINT GbkCode(const std::string& utf8) {
  const std::string gbk = Utf8ToGbk(utf8);
  if (gbk.size() == 1) return static_cast<unsigned char>(gbk[0]);
  return gbk.size() == 2 ? static_cast<unsigned char>(gbk[0]) << 8 | static_cast<unsigned char>(gbk[1]) : 0;
}
