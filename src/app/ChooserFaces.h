// What the Linux font chooser decides without a toolkit: its list (the faces a build accepts under the
// names the window gives them), the row it opens on, and which rows a typed name fits. Its view only
// shows the list and asks these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One face of the list.
struct ChooserFace {
  std::string family;              // UTF-8, as the build takes it
  std::string shown;               // UTF-8, as the window names the face (ShownInstalledFace)
  std::vector<std::string> names;  // UTF-8, every name the face is known by (English and Chinese)
};

// The faces a build accepts, in the order the command line lists them.
std::vector<ChooserFace> ChooserFaces();

// The row the chooser opens on: the current face (UTF-8) by any of its names, so that 确定 keeps or
// switches it knowingly; with none chosen, the face the preview starts with draws in; else, or when that
// face is not listed, the first row. -1 for an empty list.
int FirstChooserRow(const std::vector<ChooserFace>& faces, const std::string& current,
                    const std::string& previewFace);

// Whether a typed text (UTF-8) finds a face: some part of its shown name or of any of its names, ASCII
// case and blanks aside ("kaiti" finds 文鼎ＰＬ简中楷 by AR PL KaitiM GB). Blank text finds nothing.
bool ChooserFaceFits(const ChooserFace& face, std::string_view typed);
