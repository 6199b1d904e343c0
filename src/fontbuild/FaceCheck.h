// Whether a face can serve the build: installed under that name, with Chinese characters, and which of
// the characters the build draws it lacks. Coverage is counted against exactly those characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class FaceVerdict {
  kUsable,        // installed, with at least one of the hanzi the build draws
  kNotInstalled,  // no installed family carries the name
  kNoChinese,     // installed, but without any hanzi the build draws
  kReplaced,      // installed, but the system serves another face for every font asked of it
};

struct FaceCheck {
  FaceVerdict verdict = FaceVerdict::kNotInstalled;
  std::string face;                  // GBK, as the build asks for it: a vertical face's "@" taken off
  bool wasVertical = false;          // the name asked for a vertical ("@") face
  std::string family;                // UTF-8: the installed family the name stands for
  uint32_t characters = 0;           // characters the build draws
  std::vector<uint32_t> lacking;     // GBK codes of those the face lacks, ascending
  std::string fallbackFamily;        // UTF-8: the face that supplies most of them; empty when none does
  std::string replacedBy;            // kReplaced: the family (UTF-8) the system serves in its place
  std::string fallbackFace;          // GBK: the fallback face named, as NamedFallbackFace gives it
  bool fallbackInstalled = false;    // whether an installed family carries that name
  std::vector<std::string> closest;  // kNotInstalled: the nearest installed Chinese face names (UTF-8)
  // kUsable with characters lacking: FallbackOrder(face, the fallback face named), as the drawer asks it.
  std::vector<std::string> fallbackOrder;
};

// The check of a face name (GBK) for the build, with the face that supplies most of what it lacks among
// FallbackOrder's faces, and whether a named fallback face (GBK) is installed.
FaceCheck CheckFace(const std::string& faceGbk, const std::string& fallbackFaceGbk = {});
// CheckFace in two steps, the second of which may run beside other work: the check without fallbackOrder
// and fallbackFamily, then those two filled in (for a usable face that lacks characters).
FaceCheck CheckFaceWithoutFallbacks(const std::string& faceGbk, const std::string& fallbackFaceGbk = {});
void AddFallbackFaces(FaceCheck& check, const std::string& fallbackFaceGbk);

// A face name without a vertical face's leading "@"; true in *wasVertical when there was one.
std::string HorizontalFaceName(const std::string& faceGbk, bool* wasVertical = nullptr);

// The characters (GBK codes, ascending, once each) a build from the carried files draws. Empty when the
// program carries no data.
std::vector<uint32_t> CharactersTheBuildDraws();

// Whether a GBK code is a Chinese character (a CJK ideograph).
bool IsHanzi(uint32_t gbkCode);

// The Chinese characters among those the build draws (GBK codes, ascending): a face whose own glyphs hold
// none of them is no face for the build. Without carried data, the 3755 common hanzi of GB2312.
const std::vector<uint32_t>& HanziTheBuildDraws();

// The installed faces the check takes (family names, UTF-8, sorted, once each): those served as
// themselves whose own glyphs hold at least one of HanziTheBuildDraws (InstalledFaceRecords). What
// --list-faces and the choosers offer.
std::vector<std::string> ChineseFaces();

// The fallback face a player names (GBK) as the build asks for it: a vertical face's "@" taken off.
std::string NamedFallbackFace(const std::string& fallbackFaceGbk);

// The faces (GBK names) that draw what a face (GBK) lacks, in the order they are asked: the named
// fallback face first (NamedFallbackFace; none when empty), then every other face ChineseFaces lists
// in the default rule's order (DefaultFallbackFaces over the faces' records). The face check and the
// drawer both ask it.
std::vector<std::string> FallbackOrder(const std::string& faceGbk, const std::string& fallbackFaceGbk);

// Up to `count` names of `installed` nearest to `name` (ASCII case and blanks ignored), nearest first.
std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& installed,
                                      size_t count);
