// Choosing installed faces with fontconfig: the face that serves a requested family, and the faces
// that stand in for characters it lacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fontmatch {

// The characters a face maps, as fontconfig knows them. Shared, immutable.
class CharCoverage {
 public:
  CharCoverage() = default;
  explicit CharCoverage(std::shared_ptr<const void> charset) : charset_(std::move(charset)) {}
  bool Covers(char32_t codePoint) const;

 private:
  std::shared_ptr<const void> charset_;  // an FcCharSet
};

struct FaceCandidate {
  std::string file;
  int index = 0;                      // face index inside a collection (.ttc), named instance above bit 16
  std::vector<std::string> families;  // UTF-8, every localised name, the font's preferred one first
  bool simplifiedChinese = false;     // covers fontconfig's zh-cn orthography
  CharCoverage coverage;
  // ---- Style of the face, for telling a family's own bold or italic from a synthesised one ----
  int weight = 400;  // OpenType scale
  bool italic = false;
};

struct FaceRequest {
  std::string family;  // UTF-8; empty for "any"
  bool simplifiedChinese = false;
  int weight = 400;  // 1..1000 on the OpenType scale
  bool italic = false;
};

// Every installed outline face, best first for the request (fontconfig's sort order).
std::vector<FaceCandidate> SortFaces(const FaceRequest& request);

// The face that serves the request among sorted candidates: the best one carrying the family name
// (any localised name, compared ignoring case and blanks) with the required coverage; else the best one
// with the coverage; else, when no face has it, the best face of all. -1 for an empty list.
int ChoosePrimaryFace(const std::vector<FaceCandidate>& sorted, const FaceRequest& request);

// Family names (each face's preferred one, UTF-8, sorted, once each) of the installed outline faces
// that cover Simplified Chinese.
std::vector<std::string> SimplifiedChineseFamilies();

// ---- Faces as the build checks them ----

// Every family name (UTF-8) of the first installed outline face carrying `family` as one of its names
// (localised ones included); empty when none does.
std::vector<std::string> InstalledFamilyNames(const std::string& family);

// Whether the family has a face of its own that is bold (weight 600 or more) and/or italic (slanted)
// as asked; a face of the family that is neither asked for nor plain does not count.
bool FamilyHasStyle(const std::string& family, bool bold, bool italic);

// Families (each face's preferred name, UTF-8, once each) covering Simplified Chinese, in fontconfig's
// order of preference for that language.
std::vector<std::string> SimplifiedChineseFamiliesByPreference();
// Font files added for this process only (the platform's private font resources). Their faces serve a
// request that names their family before any installed face does; for every other request nothing
// changes. Adding a file again counts; it is gone when removed as often as added.
// The number of faces added, 0 when the file holds no usable outline face. With onlyFace, only that face
// of the file is read and added (a collection may claim tens of thousands of faces).
inline constexpr int kEveryFace = -1;
int AddPrivateFontFile(const std::string& file, int onlyFace = kEveryFace);
bool RemovePrivateFontFile(const std::string& file, int onlyFace = kEveryFace);

}  // namespace fontmatch
