/*
 * Composes the dialog's client area off screen: the background bitmap is copied into a 32-bit
 * top-down section, then each stored line is blended straight into its pixels. SetLine only stores
 * cells and marks the result stale; the next Compose rebuilds everything from the picture, so old
 * ink never lies under new. Until then Compose returns the same context, which the canvas owns and
 * callers must not delete.
 */
#include "app/windows/PreviewCanvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/MainDialogTemplate.h"
#include "app/windows/TopDownPixels.h"
#include "fontbuild/GalleryColours.h"

namespace {

using namespace main_dialog;

constexpr int kBackgroundBitmap = 104;

// A level of 0..15 puts the ink over the picture with weight level/15.
uint8_t Blend(uint8_t picture, uint8_t ink, int level) {
  // Adding 7 before dividing by 15 rounds to nearest: picture 100, ink 200, level 10 gives 2507 /
  // 15 = 167, where 2500 / 15 would drop to 166.
  return static_cast<uint8_t>((picture * (15 - level) + ink * level + 7) / 15);
}

const DialogRect* TemplateRect(int controlId) {
  for (const ControlTemplate& control : kControls) {
    if (control.id == controlId && control.kind == ControlKind::Static) return &control.rect;
  }
  return nullptr;
}

// Draws the line's cells in the beige of the preview into 32-bit top-down pixels, and the frame round a
// character the game cannot show.
void BlendLine(uint32_t* pixels, int stride, const PixelRect& rect, const PreviewLineImage& line) {
  // Clipped to the smaller of line and rectangle; the cells are still indexed by the full
  // line.width below, so a cut line keeps its rows aligned.
  const int width = std::min<int>(static_cast<int>(line.width), rect.width);
  const int height = std::min<int>(static_cast<int>(line.height), rect.height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t& pixel = pixels[static_cast<size_t>(rect.y + y) * stride + rect.x + x];  // 0x00RRGGBB
      // Tested before the level: a frame pixel is written opaque and hides both ink and picture.
      if (OnNotInGameFrame(line, static_cast<uint32_t>(x), static_cast<uint32_t>(y))) {
        pixel = uint32_t{kGalleryNoPlaceMark.red} << 16 | uint32_t{kGalleryNoPlaceMark.green} << 8 |
                kGalleryNoPlaceMark.blue;
        continue;
      }
      const int level = line.levels[static_cast<size_t>(y) * line.width + x];
      if (level == 0) continue;
      const uint8_t red = Blend((pixel >> 16) & 0xFF, RedOf(kPreviewTextColour), level);
      const uint8_t green = Blend((pixel >> 8) & 0xFF, GreenOf(kPreviewTextColour), level);
      const uint8_t blue = Blend(pixel & 0xFF, BlueOf(kPreviewTextColour), level);
      pixel = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
    }
  }
}

}  // namespace

PreviewCanvas::~PreviewCanvas() { Release(); }

void PreviewCanvas::Release() {
  if (context_ != nullptr) {
    // A bitmap cannot be deleted while selected into a context, so the earlier object goes back
    // first.
    SelectObject(context_, replaced_);
    DeleteDC(context_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  context_ = nullptr;
  bitmap_ = nullptr;
  stale_ = true;
}

void PreviewCanvas::SetLine(int controlId, PreviewLineImage line) {
  lines_[controlId] = std::move(line);
  stale_ = true;
}

HDC PreviewCanvas::Compose(HINSTANCE module) {
  if (!stale_ && context_ != nullptr) return context_;
  // Leaves stale_ true, so a failure further down is retried on the next call.
  Release();
  HBITMAP picture = LoadBitmapA(module, MAKEINTRESOURCEA(kBackgroundBitmap));
  if (picture == nullptr) return nullptr;

  const PixelRect client = ToPixels(kDialogRect);
  const BITMAPINFO format = TopDownRgbFormat(client.width, client.height);
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  context_ = CreateCompatibleDC(nullptr);
  if (bitmap_ == nullptr || context_ == nullptr) {
    DeleteObject(picture);
    Release();
    return nullptr;
  }
  replaced_ = SelectObject(context_, bitmap_);

  BITMAP size{};
  GetObjectA(picture, sizeof size, &size);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ sourceReplaced = SelectObject(source, picture);
  BitBlt(context_, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, sourceReplaced);
  DeleteDC(source);
  DeleteObject(picture);
  GdiFlush();  // the blit lands in the pixels before they are read

  // These pixels belong to bitmap_ and go with it. At 32 bits a pixel rows have no padding, so
  // client.width serves as the stride.
  auto* pixels = static_cast<uint32_t*>(bits);
  for (const auto& [controlId, line] : lines_) {
    // A line whose id matches no static in the template is skipped.
    if (const DialogRect* rect = TemplateRect(controlId)) BlendLine(pixels, client.width, ToPixels(*rect), line);
  }
  stale_ = false;
  return context_;
}
