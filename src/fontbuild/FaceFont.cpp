#include "fontbuild/FaceFont.h"

HFONT CreateFaceFont(const std::string& faceGbk, int height, bool bold, bool italic) {
  return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? 1 : 0, 0, 0, GB2312_CHARSET,
                     OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, faceGbk.c_str());
}
