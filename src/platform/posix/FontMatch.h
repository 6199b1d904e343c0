// Choosing installed faces with fontconfig: the face that serves a requested family, and the faces
// that stand in for characters it lacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fontmatch {

struct FaceCandidate {
  std::string file;
  int index = 0;                      // face index inside a collection (.ttc), named instance above bit 16
  // UTF-8, every localised name; first the one in the user's language, as fontconfig lists faces (else
  // the font's preferred one), so a face is named alike whether it was listed or matched.
  std::vector<std::string> families;
  // ---- Style of the face, for telling a family's own bold or italic from a synthesised one ----
  int weight = 400;  // OpenType scale
  bool italic = false;
};

struct FaceRequest {
  std::string family;  // UTF-8; empty for "any"
  bool simplifiedChinese = false;  // sorts faces for that language first, and asks for one that writes it
  int weight = 400;  // 1..1000 on the OpenType scale
  bool italic = false;
};

// Every installed outline face, best first for the request (fontconfig's sort order).
std::vector<FaceCandidate> SortFaces(const FaceRequest& request);

// Whether a face's own glyphs write Chinese; asked only of faces a Simplified Chinese request may take.
using WritesChinese = std::function<bool(const FaceCandidate&)>;

// The face that serves the request among sorted candidates: the best one carrying the family name
// (any localised name, compared ignoring case and blanks) that writes Chinese when the request asks for
// it; else the best one that does; else, when none does, the best face of all. -1 for an empty list.
int ChoosePrimaryFace(const std::vector<FaceCandidate>& sorted, const FaceRequest& request,
                      const WritesChinese& writesChinese);

// Every installed outline face, in no particular order (the faces of this process's own files not
// included).
std::vector<FaceCandidate> InstalledFaces();

// ---- Faces as the build checks them ----

// Every family name (UTF-8) of the first installed outline face carrying `family` as one of its names
// (localised ones included); empty when none does.
std::vector<std::string> InstalledFamilyNames(const std::string& family);

// Whether the family has a face of its own that is bold (weight 600 or more) and/or italic (slanted)
// as asked; a face of the family that is neither asked for nor plain does not count.
bool FamilyHasStyle(const std::string& family, bool bold, bool italic);

// Font files added for this process only (the platform's private font resources). Their faces serve a
// request that names their family before any installed face does; for every other request nothing
// changes. Adding a file again counts; it is gone when removed as often as added.
// The number of faces added, 0 when the file holds no usable outline face. With onlyFace, only that face
// of the file is read and added (a collection may claim tens of thousands of faces).
inline constexpr int kEveryFace = -1;
int AddPrivateFontFile(const std::string& file, int onlyFace = kEveryFace);
bool RemovePrivateFontFile(const std::string& file, int onlyFace = kEveryFace);

}  // namespace fontmatch
