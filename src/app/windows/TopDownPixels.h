// The picture format the window draws in off screen and reads pixels back from: 32 bits a pixel,
// 0x00RRGGBB, rows top down, so that a pixel at (x, y) is at y × width + x.
#pragma once

#include <windows.h>

inline BITMAPINFO TopDownRgbFormat(int width, int height) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  return format;
}
