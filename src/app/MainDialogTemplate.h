// The main window as a dialog template: its size, caption and controls in dialog units, the preview
// texts and the preview font. Plain data, shared by the routing and whichever view shows the window.
// Texts are UTF-8, from the window's catalog (app/WindowWords.h).
#pragma once

#include <cstdint>

#include "app/WindowWords.h"

namespace main_dialog {

// Command identifiers: the two the dialog manager knows, and the two buttons.
inline constexpr uint16_t kCommandOk = 1;
inline constexpr uint16_t kCommandCancel = 2;  // the caption's close box
inline constexpr int kChooseFontButton = 1000;
inline constexpr int kSaveFontButton = 1002;
inline constexpr int kPreviewLine1 = -1;
inline constexpr int kPreviewLine2 = 1003;
inline constexpr int kPreviewLine3 = 1004;

inline constexpr int kScreenX = 200;
inline constexpr int kScreenY = 10;

inline constexpr const char* kCaption = Words(WindowWord::kCaption);

struct PixelRect {
  int x;
  int y;
  int width;
  int height;
};

struct DialogRect {
  int x;
  int y;
  int cx;
  int cy;
};

inline constexpr DialogRect kDialogRect = {0, 0, 682, 470};

enum class ControlKind { PushButton, Static };

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;  // UTF-8
  DialogRect rect;
  bool tabStop;
};

inline constexpr const char* kChooseFontText = Words(WindowWord::kChooseFont);
inline constexpr const char* kSaveFontText = Words(WindowWord::kSaveFont);

// In template order, which is also the tab order and the z order (first on top).
// The statics' template texts are replaced by the preview texts when the window starts.
inline constexpr ControlTemplate kControls[] = {
    {kChooseFontButton, ControlKind::PushButton, kChooseFontText, {579, 173, 81, 26}, true},
    {kPreviewLine1, ControlKind::Static, "Static", {185, 356, 413, 16}, false},
    {kSaveFontButton, ControlKind::PushButton, kSaveFontText, {579, 215, 81, 26}, true},
    {kPreviewLine3, ControlKind::Static, "Static2", {185, 396, 413, 16}, false},
    {kPreviewLine2, ControlKind::Static, "Static1", {185, 376, 413, 16}, false},
};

inline constexpr const char* kPreviewText1 = Words(WindowWord::kPreviewText1);
inline constexpr const char* kPreviewText2 = Words(WindowWord::kPreviewText2);
inline constexpr const char* kPreviewText3 = Words(WindowWord::kPreviewText3);

struct PreviewText {
  int id;
  const char* text;  // UTF-8
};

// Set in this order when the window starts.
inline constexpr PreviewText kPreviewTexts[] = {
    {kPreviewLine1, kPreviewText1},
    {kPreviewLine2, kPreviewText2},
    {kPreviewLine3, kPreviewText3},
};

// The order in which the preview lines are coloured and get their font.
inline constexpr int kPreviewLines[] = {kPreviewLine1, kPreviewLine2, kPreviewLine3};

inline constexpr char kFirstPreviewFace[] = "宋体";
inline constexpr int kPreviewPixelHeight = 24;
inline constexpr int kPreviewWeight = 100;  // thin

// Light beige as a Windows COLORREF: 0x00BBGGRR.
inline constexpr uint32_t kPreviewTextColour = 0x00CEDEEE;
inline constexpr uint8_t RedOf(uint32_t colorref) {
  return colorref & 0xFF;
}
inline constexpr uint8_t GreenOf(uint32_t colorref) {
  return (colorref >> 8) & 0xFF;
}
inline constexpr uint8_t BlueOf(uint32_t colorref) {
  return (colorref >> 16) & 0xFF;
}

bool IsPreviewLine(int controlId);

// ---- The panel: what the tool adds around the template, at fixed pixel places of the client area ----
// (the free right end of the dark band for the buttons, the strip beneath it for the state and progress).

inline constexpr int kFontFileButton = 1005;
inline constexpr int kGameFolderButton = 1006;
inline constexpr int kRestoreButton = 1007;
inline constexpr int kAdjustButton = 1008;
inline constexpr int kCancelSaveButton = 1009;
inline constexpr int kChoiceLine = 1010;  // the face, style, file and adjustments
inline constexpr int kFolderLine = 1011;  // the game folder and its state
inline constexpr int kSaveProgress = 1012;
inline constexpr int kFaceGalleryButton = 1013;

enum class PanelKind { PushButton, Label, ProgressBar };

struct PanelControl {
  int id;
  PanelKind kind;
  const char* text;  // UTF-8
  PixelRect rect;
};

inline constexpr PanelControl kPanelControls[] = {
    {kFaceGalleryButton, PanelKind::PushButton, Words(WindowWord::kFaceGalleryButton), {905, 528, 108, 28}},
    {kFontFileButton, PanelKind::PushButton, Words(WindowWord::kFontFileButton), {905, 562, 108, 28}},
    {kGameFolderButton, PanelKind::PushButton, Words(WindowWord::kGameFolderButton), {905, 596, 108, 28}},
    {kRestoreButton, PanelKind::PushButton, Words(WindowWord::kRestoreButton), {905, 630, 108, 28}},
    {kAdjustButton, PanelKind::PushButton, Words(WindowWord::kAdjustButton), {905, 664, 108, 28}},
    {kChoiceLine, PanelKind::Label, "", {16, 702, 860, 20}},
    {kFolderLine, PanelKind::Label, "", {16, 726, 860, 34}},
    {kSaveProgress, PanelKind::ProgressBar, "", {886, 704, 127, 18}},
    {kCancelSaveButton, PanelKind::PushButton, Words(WindowWord::kCancelSaveButton), {905, 730, 108, 28}},
};

// The commands that start work: dropped while a save runs.
inline constexpr int kWorkCommands[] = {kChooseFontButton, kSaveFontButton, kFontFileButton,
                                        kGameFolderButton, kRestoreButton,  kAdjustButton,
                                        kFaceGalleryButton};

// Light grey for the panel's lines, readable over the dark band.
inline constexpr uint32_t kPanelTextColour = 0x00D0D0D0;

// Dialog units to pixels: 1 horizontal unit is 1.5 px, 1 vertical unit 1.625 px. Each of x, y, cx and cy
// is converted on its own and rounded half away from zero, as the dialog manager does.
PixelRect ToPixels(const DialogRect& rect);

}  // namespace main_dialog
