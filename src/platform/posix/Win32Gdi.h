// Fonts, device contexts and the glyph query of the Windows graphics interface, as POSIX stand-ins
// over fontconfig and FreeType. Layouts and values are those of the Windows ABI.
#pragma once

#include "platform/posix/Win32Types.h"

struct HFONT__;
struct HDC__;
using HFONT = HFONT__*;
using HDC = HDC__*;
using HGDIOBJ = void*;

using CHAR = char;
using SHORT = int16_t;

struct POINT {
  LONG x;
  LONG y;
};

struct FIXED {
  WORD fract;
  SHORT value;
};

struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  SHORT gmCellIncX;
  SHORT gmCellIncY;
};
using LPGLYPHMETRICS = GLYPHMETRICS*;

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using LPTEXTMETRICA = TEXTMETRICA*;

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

static_assert(sizeof(GLYPHMETRICS) == 20);
static_assert(sizeof(TEXTMETRICA) == 56);
static_assert(sizeof(LOGFONTA) == 60);
static_assert(sizeof(MAT2) == 16);

constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;

constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr UINT GGO_NATIVE = 2;
constexpr UINT GGO_GRAY2_BITMAP = 4;
constexpr UINT GGO_GRAY4_BITMAP = 5;
constexpr UINT GGO_GRAY8_BITMAP = 6;

constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD GB2312_CHARSET = 134;

constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD OUT_CHARACTER_PRECIS = 2;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_CHARACTER_PRECIS = 1;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FF_DONTCARE = 0;

// tmPitchAndFamily bits.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for a variable-pitch font, as on the platform
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// A positive height asks for that cell height (ascent + descent) in pixels, a negative one for that
// character height (em size); 0 gives a default size. Width, escapement, orientation, underline,
// strike-out, precision, quality and pitch do not change the outlines and are ignored. The face name
// is GBK. With GB2312_CHARSET the face must cover Simplified Chinese. Null when no face is installed.
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                         DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HDC WINAPI CreateCompatibleDC(HDC dc);
// Selects a font into a context and returns the font selected before (null at first, or on failure).
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
// Only GGO_GRAY4_BITMAP with the identity matrix is served: rows of `pitch` bytes ((width + 3) & ~3),
// one coverage byte 0..16 a pixel. The character is a code page 936 code (lead byte × 256 + trail byte).
// A character the selected face lacks comes from an installed face that has it; GDI_ERROR when none has.
DWORD WINAPI GetGlyphOutlineA(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                              LPVOID buffer, const MAT2* matrix);
BOOL WINAPI DeleteDC(HDC dc);
// A font file's faces for this process only (FR_PRIVATE; other flags are treated alike): CreateFontA then
// finds them by family name before any installed face. The number of faces added, 0 when the file
// holds none. Removing takes back one adding.
constexpr DWORD FR_PRIVATE = 0x10;
int WINAPI AddFontResourceExA(LPCSTR fileName, DWORD flags, void* reserved);
BOOL WINAPI RemoveFontResourceExA(LPCSTR fileName, DWORD flags, void* reserved);
// Bytes of a table of the face that serves the selected font (table: the tag's four characters, first in
// the low byte; 0 is not served). With no buffer, the bytes from offset on; GDI_ERROR without such a table.
DWORD WINAPI GetFontData(HDC dc, DWORD table, DWORD offset, void* buffer, DWORD size);
BOOL WINAPI DeleteObject(HGDIOBJ object);
