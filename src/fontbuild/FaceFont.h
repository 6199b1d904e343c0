// The one place the build creates its fonts, so that every face is asked for alike: by its GBK name,
// for Simplified Chinese, at a pixel height; and, when the system puts another face in its place for
// that request, in a character set the face itself declares.
#pragma once

#include <string>

#include "platform/Win32.h"

// A font of the face at a cell height (the platform's positive height), bold and italic when asked for
// the family's own faces in that style. Null when the platform creates none. Asked for GB2312_CHARSET;
// a face the system replaces there (a Japanese or Traditional Chinese face) is asked for again in each
// character set it declares until the font is the face itself; failing that, the system's choice
// (IsOwnFace tells it apart).
HFONT CreateFaceFont(const std::string& faceGbk, int height, bool bold = false, bool italic = false);

// Whether the face that serves a font is the named face (GBK) itself, by any of its names.
bool IsOwnFace(HFONT font, const std::string& faceGbk);

// A font of the face at a height, selected into a context of its own; both freed with it. No dc when the
// font could not be made.
struct SelectedFaceFont {
  HFONT font = nullptr;
  HDC dc = nullptr;
  SelectedFaceFont(const std::string& faceGbk, int height);
  ~SelectedFaceFont();
  SelectedFaceFont(const SelectedFaceFont&) = delete;
  SelectedFaceFont& operator=(const SelectedFaceFont&) = delete;
  // The family (UTF-8) the platform names the face that serves the font; empty without a font.
  std::string MatchedFamily() const;
};
