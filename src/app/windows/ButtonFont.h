// The font of the dialog's buttons. The template's dialog font ("MS Shell Dlg", 8 points) has no
// Chinese characters on most systems and is substituted differently from one locale to the next; the
// buttons instead get a Chinese face the system has, sized in pixels, checked to hold their labels.
#pragma once

#include <string>

#include "platform/Win32.h"

// 10.5 points (the usual body size of Chinese text) at 96 pixels an inch, as character height.
inline constexpr int kButtonFontPixelHeight = 14;

// Every character of the window's words (WindowCharacters), as one UTF-16 string.
std::wstring WindowWordsWide();

// Whether `font` itself (no substitution, no font linking) has a glyph for every character of `text` but
// its control characters (line breaks, tabs).
bool FontHasCharacters(HFONT font, const std::wstring& text);

// A new font (the caller's to delete) of the button font's size, of an installed face that has every
// character of `text`: the usual Chinese system faces first, then any face of the GB2312 character set;
// nullptr when none has them all.
HFONT CreateFontWithCharacters(const std::wstring& text);

// As CreateFontWithCharacters, of the first such face the system draws with grey edges, whose thin strokes
// survive at this size; a face drawn without them when the system smooths none.
HFONT CreateSmoothFontWithCharacters(const std::wstring& text);

// The window's font: one of an installed face that has every character of the window's words
// (WindowWordsWide), the usual Chinese system faces first, then any face of the GB2312 character set. Made
// on first use and kept for the life of the process; nullptr when no installed face has them all (the
// controls keep the dialog font then).
HFONT ButtonFont();
