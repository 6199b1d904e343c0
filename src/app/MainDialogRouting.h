// How the main window answers its messages and commands. Plain logic: it decides what happens and
// asks the view to carry it out through MainDialogActions, so it runs the same under any toolkit
// and under a recorder in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fontbuild/FaceCheck.h"

struct BuildSettingsData;

// The messages a view hands over, numbered as their Windows counterparts. Any other number is a
// message the window does not handle.
enum class DialogMessage : uint32_t {
  Destroy = 0x0002,
  Paint = 0x000F,
  EraseBackground = 0x0014,
  InitDialog = 0x0110,
  Command = 0x0111,
  ColourStatic = 0x0138,
};

// A confirmed choice of the font chooser.
struct FontChoice {
  std::string faceName;  // UTF-8, as the chooser names it
  int pixelHeight = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint32_t colour = 0;  // COLORREF
};

// The font the preview lines draw with.
struct PreviewFont {
  std::string faceName;  // GBK
  int pixelHeight = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool antialiased = false;

  bool operator==(const PreviewFont&) const = default;
};

// What the routing asks of the view.
class MainDialogActions {
 public:
  virtual ~MainDialogActions() = default;

  virtual void MoveWindowTo(int x, int y) = 0;                              // top-left corner on the screen
  virtual void SetControlText(int controlId, const char* text) = 0;         // GBK
  virtual void SetControlFont(int controlId, const PreviewFont& font) = 0;  // and redraw the control
  virtual void SetStaticColours(int controlId, uint32_t textColour) = 0;    // text colour, no background
  virtual void PaintBackground() = 0;                  // the picture over the client area
  virtual void InvalidateAll() = 0;                    // repaint the whole client area at the next update
  virtual void UpdateNow() = 0;                        // carry out pending painting at once
  virtual std::optional<FontChoice> ChooseFont() = 0;  // modal; nothing when cancelled or failed
  virtual void SaveFont() = 0;                         // the build job, with its own message boxes
  virtual void Quit(int exitCode) = 0;                 // end the message loop
  // Whether a chosen face (GBK) can serve the build; by default the build's own check.
  virtual FaceCheck CheckChosenFace(const std::string& faceNameGbk) { return CheckFace(faceNameGbk); }

  // ---- The player's own files ----
  // Make a font file's faces usable by the preview's toolkit (the build adds the file itself).
  virtual void AddPreviewFontFile(const std::string& /*path*/) {}
};

// Answers one message; a confirmed font choice of a face with Chinese characters stores the face in
// settings.FaceName and its weight and italic beside it; a face without them is refused with a notice, and
// a face lacking some is taken with a notice of how many and which face supplies them. For Command, the low 16
// bits of wParam are the command identifier; for ColourStatic, lParam is the identifier of the static being
// drawn. The result follows the dialog procedure convention: nonzero when handled (for ColourStatic: the
// static is drawn without a background of its own).
intptr_t RouteDialogMessage(DialogMessage message, uintptr_t wParam, intptr_t lParam,
                            BuildSettingsData& settings, MainDialogActions& actions);

// ---- The player's own files ----
// What a file dropped onto the window became.
enum class DroppedFile { kFontFile, kGameFontFile, kRefused };

// A file dropped onto the window (platform bytes), the first when there are several: a font file becomes
// the choice, exactly as if chosen in the chooser (settings.FaceName and FontFile; the preview redraws);
// a game font file becomes the base of the next saves, confirmed in a box; any other file gets a box
// saying why it cannot be used, and the settings stay as they were.
DroppedFile RouteDroppedFile(const std::string& path, BuildSettingsData& settings, MainDialogActions& actions);

// The font of the preview before any choice, and after a confirmed choice: the chosen face in its
// style (italic, underline, strike-out), but always 24 pixels, thin and antialiased.
PreviewFont FirstPreviewFont();
PreviewFont PreviewFontFor(const FontChoice& choice, std::string faceNameGbk);

