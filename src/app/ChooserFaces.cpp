/*
 * Builds the chooser's rows from the faces a build accepts, then searches the rows its caller
 * passes back. The opening row is found by comparing whole names, while typed text matches as a
 * fragment after both sides are folded. Nothing is kept between calls.
 */
#include "app/ChooserFaces.h"

#include <algorithm>
#include <cctype>

#include "app/TablePreview.h"
#include "fontbuild/FaceCheck.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

// An empty name matches no face, even one whose family or alias is empty.
bool KnownAs(const ChooserFace& face, const std::string& name) {
  return !name.empty() && (SameFaceName(face.family, name) ||
                           std::any_of(face.names.begin(), face.names.end(),
                                       [&](const std::string& known) { return SameFaceName(known, name); }));
}

int RowKnownAs(const std::vector<ChooserFace>& faces, const std::string& name) {
  for (size_t i = 0; i < faces.size(); ++i) {
    if (KnownAs(faces[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// The text without blanks, ASCII letters in lower case.
std::string Folded(std::string_view text) {
  std::string folded;
  for (const char c : text) {
    // The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative, and
    // std::tolower is undefined for those.
    if (c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

}  // namespace

std::vector<ChooserFace> ChooserFaces() {
  std::vector<ChooserFace> faces;
  for (const std::string& family : ChineseFaces()) {
    std::vector<std::string> names;
    InstalledFamily(Utf8ToGbk(family), &names);
    faces.push_back({family, ShownInstalledFace(family), std::move(names)});
  }
  return faces;
}

int FirstChooserRow(const std::vector<ChooserFace>& faces, const std::string& current,
                    const std::string& previewFace) {
  if (faces.empty()) return -1;
  // previewFace counts only when current is empty; a current face missing from the list leads to
  // row 0.
  const int row = RowKnownAs(faces, current.empty() ? previewFace : current);
  return row >= 0 ? row : 0;
}

bool ChooserFaceFits(const ChooserFace& face, std::string_view typed) {
  const std::string part = Folded(typed);
  // find() locates an empty string in any text, so without this blank input would fit all faces.
  if (part.empty()) return false;
  const auto holds = [&](const std::string& name) { return Folded(name).find(part) != std::string::npos; };
  return holds(face.shown) || holds(face.family) || std::any_of(face.names.begin(), face.names.end(), holds);
}
