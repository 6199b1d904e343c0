// What something draws into a memory context of width × height, read back as 0x??RRGGBB pixels, rows top
// down (the top byte as the drawing left it).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/windows/TopDownPixels.h"

inline std::vector<uint32_t> PixelsDrawnBy(int width, int height, const std::function<void(HDC)>& draw) {
  const BITMAPINFO format = TopDownRgbFormat(width, height);
  HDC memory = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels;
  if (bitmap != nullptr) {
    HGDIOBJ replaced = SelectObject(memory, bitmap);
    draw(memory);
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    pixels.assign(first, first + static_cast<size_t>(width) * height);
    SelectObject(memory, replaced);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  return pixels;
}
