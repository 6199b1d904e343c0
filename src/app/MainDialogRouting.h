// How the main window answers its messages and commands. Plain logic: it decides what happens and
// asks the view to carry it out through MainDialogActions, so it runs the same under any toolkit
// and under a recorder in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/WindowState.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/GameSearch.h"

struct BuildSettingsData;
struct FontBuildRequest;
struct FontBuildReport;

// The messages a view hands over, numbered as their Windows counterparts. Any other number is a
// message the window does not handle.
enum class DialogMessage : uint32_t {
  Destroy = 0x0002,
  Activate = 0x0006,  // wParam: 0 when the window loses activation, else it gains it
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
  std::string faceName;  // UTF-8
  int pixelHeight = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool antialiased = false;

  bool operator==(const PreviewFont&) const = default;
};

// What the face gallery opens with: the choice's style, adjustments and font file, and the file the
// saves start from (the first row); what it answers when a face is chosen in it.
struct GalleryOpening {
  BuildChoice choice;      // the sample, per-table sizes and shifts, fallback, style, font file
  std::string beforeFile;  // the game font file the rows compare with; empty: the carried one
};
struct GalleryChoice {
  std::string family;    // UTF-8: an installed face ...
  std::string fontFile;  // ... or face `faceIndex` of this font file
  int faceIndex = 0;
  bool bold = false;
  bool italic = false;
};

// What the routing asks of the view.
class MainDialogActions {
 public:
  virtual ~MainDialogActions() = default;

  virtual void MoveWindowTo(int x, int y) = 0;                              // top-left corner on the screen
  virtual void SetControlText(int controlId, const char* text) = 0;         // UTF-8
  virtual void SetControlFont(int controlId, const PreviewFont& font) = 0;  // and redraw the control
  virtual void SetStaticColours(int controlId, uint32_t textColour) = 0;    // text colour, no background
  virtual void PaintBackground() = 0;                  // the picture over the client area
  virtual void InvalidateAll() = 0;                    // repaint the whole client area at the next update
  virtual void UpdateNow() = 0;                        // carry out pending painting at once
  virtual std::optional<FontChoice> ChooseFont() = 0;  // modal; nothing when cancelled or failed
  virtual void Quit(int exitCode) = 0;                 // end the message loop
  // Whether a chosen face (GBK) can serve the build, and which faces supply what it lacks with the
  // choice's fallback face (GBK; empty: the default rule); by default the build's own check.
  virtual FaceCheck CheckChosenFace(const std::string& faceNameGbk, const std::string& fallbackGbk) {
    return CheckFace(faceNameGbk, fallbackGbk);
  }

  // ---- The player's own files ----
  // Make a font file's faces usable by the preview's toolkit (the build adds the file itself).
  virtual void AddPreviewFontFile(const std::string& /*path*/) {}

  // ---- The panel ----
  // The platform's file dialog for font files; the path, nothing when cancelled.
  virtual std::optional<std::string> ChooseFontFile() = 0;
  // The face gallery (字体一览…), modal; the face chosen in it, nothing when closed without one.
  virtual std::optional<GalleryChoice> ChooseFromGallery(const GalleryOpening& /*opening*/) { return std::nullopt; }
  // Which face of a collection (its list items as the routing words them, UTF-8, in the file's order),
  // the item `offered` selected at first; nothing when cancelled.
  virtual std::optional<int> ChooseCollectionFace(const std::vector<std::string>& faceItems, int offered) = 0;
  // The platform's folder dialog, opened at startFolder (empty: the platform's choice); the path, nothing
  // when cancelled.
  virtual std::optional<std::string> ChooseGameFolder(const std::string& startFolder) = 0;
  // Runs SearchForGame over this system's places off the UI thread; when it ends the view hands the
  // result to RouteGameSearchFinished on the UI thread. Closing the window stops it.
  virtual void StartGameSearch() = 0;
  // Which of several game folders the search found (UTF-8) to use; nothing when none.
  virtual std::optional<int> ChooseFoundGameFolder(const std::vector<std::string>& folders) = 0;
  // The adjustment window, modal, with its live preview before (from beforeFile; empty: the carried
  // file) and after (in the choice's face and style); the new adjustments, nothing when cancelled.
  virtual std::optional<Adjustments> Adjust(const Adjustments& current, const std::string& beforeFile,
                                            const BuildChoice& choice) = 0;
  // Runs the build off the UI thread, its progress shown; when it ends the view hands the report to
  // RouteSaveFinished on the UI thread.
  virtual void StartSave(const FontBuildRequest& request) = 0;
  virtual void StopSave() = 0;  // the running build's stop request
  virtual void SetControlEnabled(int controlId, bool enabled) = 0;
  // In the platform's file manager; false when none could be started for it.
  virtual bool OpenFolder(const std::string& path) = 0;
  // An installed face (UTF-8) as the window names it: its Chinese name where it has one, the family after it.
  virtual std::string FaceNameForWindow(const std::string& faceUtf8);
};

// Answers one message. What the player chooses goes into state.choice, the only choice the window reads;
// after every change settings (the thin forms' BuildSettings) is written from it, the face name in GBK. A
// confirmed font choice of a face with Chinese characters becomes the choice's face and style; a face without
// them is refused with a notice, and a face lacking some is taken with a notice of how many and which face
// supplies them. For Command, the low 16 bits of wParam are the command identifier; for ColourStatic, lParam
// is the identifier of the static being drawn. The result follows the dialog procedure convention: nonzero
// when handled (for ColourStatic: the static is drawn without a background of its own). InitDialog also reads
// back the remembered choices (state.settingsPath) and shows them; every later choice is written there. While
// state.saving, the commands that start work are dropped; the close box stops the save and quits. The two
// lines follow the game folder's state wherever it may have changed outside: after every command (its dialogs
// and questions answered either way) and whenever the window is activated again.

intptr_t RouteDialogMessage(DialogMessage message, uintptr_t wParam, intptr_t lParam,
                            BuildSettingsData& settings, WindowState& state, MainDialogActions& actions);

// A save ended: the controls come back, the window shows the folder's new state, then the result box
// (success: the full path, the original kept, and the offer to open the folder).
void RouteSaveFinished(const FontBuildReport& report, WindowState& state, MainDialogActions& actions);

// The game folder search ended (游戏文件夹… without a folder chosen starts it): one folder found is
// offered, several are listed to choose from; none found says where the game is; each way the folder
// dialog follows unless a found folder was taken, opened where the game most likely is.
void RouteGameSearchFinished(const GameSearchResult& result, BuildSettingsData& settings, WindowState& state,
                             MainDialogActions& actions);

// ---- The player's own files ----
// What a file dropped onto the window became.
enum class DroppedFile { kFontFile, kGameFontFile, kRefused };

// A file dropped onto the window (platform bytes), the first when there are several: a font file becomes
// the choice, as 字体文件… makes it (the choice's face, font file and face index, a collection's face
// asked for; the preview redraws);
// a game font file becomes the base of the next saves, confirmed in a box; any other file gets a box
// saying why it cannot be used, and the choice stays as it was.
DroppedFile RouteDroppedFile(const std::string& path, BuildSettingsData& settings, WindowState& state,
                             MainDialogActions& actions);

// The two lines that say what is chosen (UTF-8): the face, style, file and adjustments; the game folder
// and its state.
std::string ChoiceLineText(const WindowState& state, MainDialogActions& actions);
std::string FolderLineText(const WindowState& state);

// The font of the preview before any choice, and after a confirmed choice: the chosen face in its
// style (italic, underline, strike-out), but always 24 pixels, thin and antialiased.
PreviewFont FirstPreviewFont();
PreviewFont PreviewFontFor(const FontChoice& choice, std::string faceUtf8);

