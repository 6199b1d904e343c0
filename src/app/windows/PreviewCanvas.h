// The window's client area as it is shown: the background picture with the three preview lines
// blended over it from their glyph cells, kept in a bitmap of its own. The dialog's paint and the
// owner-drawn preview statics copy from it, so both show the same pixels.
#pragma once

#include <map>

#include "fontbuild/PreviewLine.h"
#include "platform/Win32.h"

class PreviewCanvas {
 public:
  PreviewCanvas() = default;
  PreviewCanvas(const PreviewCanvas&) = delete;
  PreviewCanvas& operator=(const PreviewCanvas&) = delete;
  ~PreviewCanvas();

  // A preview line's cells, placed at the top left of that static's template rectangle.
  void SetLine(int controlId, PreviewLineImage line);

  // A memory context holding the composed client area; null when the picture cannot be loaded
  // from the module's resources.
  HDC Compose(HINSTANCE module);

 private:
  void Release();

  std::map<int, PreviewLineImage> lines_;
  bool stale_ = true;
  HDC context_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ replaced_ = nullptr;
};
