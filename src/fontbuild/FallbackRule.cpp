/*
 * Sorts installed faces into the order in which they fill a chosen face's gaps. Names are matched
 * against an ordered word table, with the PANOSE class asked when no word is found, to give each
 * face a kind. That kind, the declared code pages and the count of lacking characters held become
 * one sort key per face. The work uses the passed records alone and keeps no state besides the
 * constant word table.
 */
#include "fontbuild/FallbackRule.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <tuple>

#include "platform/FontNameTable.h"

namespace {

// Words are found anywhere in a name, ASCII case ignored ("UMing", "KaitiM", "IPAMincho"). FangSong is
// asked before Song, whose word it holds; Hei's "Sans" before Serif ("Sans Serif").
struct KindWords {
  FaceKind kind;
  std::vector<std::string_view> words;
};

const std::vector<KindWords>& KindTable() {
  static const std::vector<KindWords> table = {
      {FaceKind::kFangSong, {"仿宋", "fangsong"}},
      {FaceKind::kKai, {"楷", "kai"}},
      {FaceKind::kSong, {"宋", "song", "sung", "明", "ming", "mincho"}},
      {FaceKind::kHei, {"黑", "hei", "gothic", "sans"}},
      {FaceKind::kSerif, {"serif"}},
  };
  return table;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  // The inner cast matters: UTF-8 bytes from 0x80 up may be negative as char, which tolower does
  // not accept.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// PANOSE serif styles of Latin text faces: 2..10 have serifs, 11..13 are sans serif.
FaceKind KindOfPanose(const FaceRecord& face) {
  constexpr uint8_t kLatinText = 2, kFirstSerif = 2, kLastSerif = 10, kFirstSans = 11, kLastSans = 13;
  if (face.panoseFamilyType != kLatinText) return FaceKind::kUnknown;
  if (face.panoseSerifStyle >= kFirstSerif && face.panoseSerifStyle <= kLastSerif) return FaceKind::kSerif;
  if (face.panoseSerifStyle >= kFirstSans && face.panoseSerifStyle <= kLastSans) return FaceKind::kHei;
  return FaceKind::kUnknown;
}

// 0: declares code page 936 (Simplified Chinese), 1: 950 (Traditional Chinese), 2: neither.
int CodePageClass(const FaceRecord& face) {
  constexpr uint32_t kCodePage936 = 1u << 18, kCodePage950 = 1u << 20;
  // A face declaring both code pages counts as 936, since that bit is tested first.
  if (face.codePages & kCodePage936) return 0;
  if (face.codePages & kCodePage950) return 1;
  return 2;
}

size_t CountHeld(const FaceRecord& face, const std::vector<uint32_t>& lacking) {
  size_t count = 0;
  // The binary search needs `held` ascending; `lacking` may be in any order here.
  for (const uint32_t code : lacking) count += std::binary_search(face.held.begin(), face.held.end(), code) ? 1 : 0;
  return count;
}

// One face's listed family must appear among the other's names; a name shared only between the two
// `names` lists does not count.
bool SameFamily(const FaceRecord& a, const FaceRecord& b) {
  auto carries = [](const FaceRecord& face, const std::string& name) {
    return SameFaceName(face.family, name) ||
           std::any_of(face.names.begin(), face.names.end(), [&](const std::string& n) { return SameFaceName(n, name); });
  };
  return carries(a, b.family) || carries(b, a.family);
}

}  // namespace

FaceKind KindOfFace(const FaceRecord& face) {
  std::vector<std::string> names = face.names;
  names.push_back(face.family);
  for (std::string& name : names) name = AsciiLower(name);
  // Table order outranks name order: a face named both "X Sans" and "楷体" is Kai, because every
  // name is tried against one entry before the next.
  for (const KindWords& entry : KindTable()) {
    for (const std::string& name : names) {
      if (std::any_of(entry.words.begin(), entry.words.end(),
                      [&](std::string_view word) { return name.find(word) != std::string::npos; })) {
        return entry.kind;
      }
    }
  }
  return KindOfPanose(face);
}

std::vector<std::string> DefaultFallbackFaces(const FaceRecord& chosen, const std::vector<FaceRecord>& installed,
                                              const std::vector<uint32_t>& lacking) {
  const FaceKind kind = KindOfFace(chosen);
  struct Ranked {
    std::tuple<int, int, size_t, std::string> key;  // other kind, code page class, lacking − held, family
    const FaceRecord* face;
  };
  std::vector<Ranked> ranked;
  for (const FaceRecord& face : installed) {
    if (SameFamily(face, chosen)) continue;
    // The first record in installed order stands for its family, whatever a later one would have
    // ranked.
    if (std::any_of(ranked.begin(), ranked.end(), [&](const Ranked& r) { return SameFamily(*r.face, face); })) continue;
    const int otherKind = kind != FaceKind::kUnknown && KindOfFace(face) != kind ? 1 : 0;
    // Smaller keys come first, so held characters are counted as a remainder: with 10 lacking, a
    // face holding 7 gets 3 and precedes one holding 6. The subtraction cannot wrap, as each code
    // counts once at most. The pointer stays valid because `installed` is not changed here.
    ranked.push_back({{otherKind, CodePageClass(face), lacking.size() - CountHeld(face, lacking), face.family}, &face});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
  std::vector<std::string> families;
  for (const Ranked& r : ranked) families.push_back(r.face->family);
  return families;
}
