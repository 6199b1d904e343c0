/*
 * Judges whether a face can draw the build's characters and finds other faces for those it lacks.
 * CheckFaceWithoutFallbacks resolves the name, makes a font and counts coverage, ending in a
 * verdict; AddFallbackFaces then needs that verdict and the lacking codes to fill in the fallback
 * order and the main supplier. CheckFace runs the two in that order. Names pass between GBK, in
 * which fonts are asked for, and UTF-8, in which families are reported and compared, so each step
 * must keep to the encoding its callee expects.
 */
#include "fontbuild/FaceCheck.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <iterator>
#include <numeric>
#include <set>

#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceFont.h"
#include "fontbuild/FaceRecords.h"
#include "fontbuild/FallbackRule.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "util/SharedWork.h"

namespace {

constexpr int kCheckHeight = 24;

// Makes names comparable for EditDistance: "New Face" and "newface" both fold to "newface". The
// cast to unsigned char is needed because std::tolower is undefined for negative values, which the
// bytes of Chinese names can be.
std::string Folded(const std::string& name) {
  std::string folded;
  for (const char c : name) {
    if (c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// Counts the insertions, deletions and replacements that turn a into b, keeping one row of the
// usual table. It counts bytes, so one differing Chinese character in UTF-8 can cost up to three.
// For "ab" and "ac" the row goes from 0 1 2 to 1 0 1 to 2 1 1, and the last value, 1, is the
// distance.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, since the next column needs it as its
      // diagonal neighbour.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The face that supplies most of what the checked face lacks, asking the faces in the drawer's order,
// each character from the first that has it; empty when none has any.
std::string MainSupplier(const FaceCheck& check, const std::vector<std::string>& order) {
  std::vector<uint32_t> unsupplied = check.lacking;
  std::string best;
  size_t bestCount = 0;
  std::set<std::string> asked;
  for (const std::string& candidate : order) {
    if (unsupplied.size() <= bestCount) break;  // no later face can supply more
    const SelectedFaceFont font(candidate, kCheckHeight);
    const std::string family = font.MatchedFamily();
    // Passes over a face that the system replaces, the checked face itself, and a family already
    // asked under another name. The insert stands last so that only families really asked are
    // remembered.
    if (font.dc == nullptr || family.empty() || !IsOwnFace(font.font, candidate) || SameFaceName(family, check.family) ||
        !asked.insert(family).second) {
      continue;
    }
    // Codes this face lacks move to the front and stay for the next one; those it has gather at
    // the end, where they are counted and cut off. With 10 lacking, a first face that has 4 leaves
    // 6; if the second has 5 of these it becomes the best, and the search ends because only 1 is
    // left.
    const auto supplied = std::stable_partition(unsupplied.begin(), unsupplied.end(),
                                                [&](uint32_t code) { return !FaceHasCharacter(font.dc, code); });
    const auto count = static_cast<size_t>(unsupplied.end() - supplied);
    unsupplied.erase(supplied, unsupplied.end());
    // Only a larger count replaces the best, so of two equal suppliers the earlier in the order
    // wins.
    if (count > bestCount) {
      best = family;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace

std::string HorizontalFaceName(const std::string& faceGbk, bool* wasVertical) {
  const bool vertical = !faceGbk.empty() && faceGbk.front() == '@';
  if (wasVertical != nullptr) *wasVertical = vertical;
  // Exactly one "@": "@@name" names no face of the system's.
  return vertical ? faceGbk.substr(1) : faceGbk;
}

std::vector<uint32_t> CharactersTheBuildDraws() {
  const CodeMaps* carried = CodeMaps::Carried();
  return carried != nullptr ? carried->Characters() : std::vector<uint32_t>();
}

// The ranges are Unicode's CJK Extension A, the unified ideographs and the compatibility
// ideographs. A code with no Unicode counterpart counts as no hanzi.
bool IsHanzi(uint32_t gbkCode) {
  const std::optional<char32_t> c = GbkCodeToUnicode(gbkCode);
  return c && ((*c >= 0x3400 && *c <= 0x4DBF) || (*c >= 0x4E00 && *c <= 0x9FFF) || (*c >= 0xF900 && *c <= 0xFAFF));
}

const std::vector<uint32_t>& HanziTheBuildDraws() {
  // The carried data never changes while the program runs.
  static const std::vector<uint32_t> hanzi = [] {
    std::vector<uint32_t> found;
    for (const uint32_t code : CharactersTheBuildDraws()) {
      if (IsHanzi(code)) found.push_back(code);
    }
    if (!found.empty()) return found;
    // The 40 lead bytes B0 to D7 with 94 trail bytes each make 3760 codes; ending at D7F9 drops
    // the last five, which leaves 3755. The trail byte test skips the gaps between the rows.
    constexpr uint32_t kFirst = 0xB0A1, kLast = 0xD7F9;  // GB2312's level-1 hanzi
    for (uint32_t code = kFirst; code <= kLast; ++code) {
      if ((code & 0xFF) >= 0xA1 && (code & 0xFF) <= 0xFE) found.push_back(code);
    }
    return found;
  }();
  return hanzi;
}

std::vector<std::string> ChineseFaces() {
  std::vector<std::string> families;
  for (const FaceRecord& record : InstalledFaceRecords()) families.push_back(record.family);
  return families;
}

std::string NamedFallbackFace(const std::string& fallbackFaceGbk) {
  return HorizontalFaceName(fallbackFaceGbk);
}

// A named face may turn up twice, since DefaultFallbackFaces is not told of it; MainSupplier skips
// the repeat through its set of asked families.
std::vector<std::string> FallbackOrder(const std::string& faceGbk, const std::string& fallbackFaceGbk) {
  std::vector<std::string> order;
  if (!fallbackFaceGbk.empty()) order.push_back(NamedFallbackFace(fallbackFaceGbk));
  std::vector<uint32_t> characters = CharactersTheBuildDraws();
  if (characters.empty()) characters = HanziTheBuildDraws();
  FaceRecord chosen;
  {
    const SelectedFaceFont font(HorizontalFaceName(faceGbk), kCheckHeight);
    // Without a context the record stays empty, and every character then counts as lacking.
    if (font.dc != nullptr) chosen = ReadFaceRecord(font.dc, font.MatchedFamily(), characters);
  }
  std::vector<uint32_t> lacking;
  // std::set_difference needs both lists ascending. Characters and HanziTheBuildDraws give theirs
  // so, and the record's held codes must keep the same order.
  std::set_difference(characters.begin(), characters.end(), chosen.held.begin(), chosen.held.end(),
                      std::back_inserter(lacking));
  for (const std::string& family : DefaultFallbackFaces(chosen, InstalledFaceRecords(), lacking)) {
    order.push_back(Utf8ToGbk(family));  // InstalledFaceRecords holds only names GBK writes
  }
  return order;
}

std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& installed,
                                      size_t count) {
  const std::string wanted = Folded(name);
  std::vector<std::pair<size_t, std::string>> scored;
  for (const std::string& candidate : installed) scored.emplace_back(EditDistance(wanted, Folded(candidate)), candidate);
  // Comparing the distance alone, with a stable sort, leaves equally near names in the order they
  // were installed in the list.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < scored.size() && i < count; ++i) names.push_back(scored[i].second);
  return names;
}

FaceCheck CheckFace(const std::string& faceGbk, const std::string& fallbackFaceGbk) {
  FaceCheck check = CheckFaceWithoutFallbacks(faceGbk, fallbackFaceGbk);
  AddFallbackFaces(check, fallbackFaceGbk);
  return check;
}

// Does nothing unless the first step found the face usable and some characters lacking, so it can
// be called after any verdict.
void AddFallbackFaces(FaceCheck& check, const std::string& fallbackFaceGbk) {
  if (check.verdict != FaceVerdict::kUsable || check.lacking.empty()) return;
  check.fallbackOrder = FallbackOrder(check.face, fallbackFaceGbk);
  check.fallbackFamily = MainSupplier(check, check.fallbackOrder);
}

FaceCheck CheckFaceWithoutFallbacks(const std::string& faceGbk, const std::string& fallbackFaceGbk) {
  // The first time, the carried maps take longer to read than finding the face: they are read on another
  // core meanwhile.
  std::future<std::vector<uint32_t>> drawn = RunAside(CharactersTheBuildDraws);
  FaceCheck check;
  check.face = HorizontalFaceName(faceGbk, &check.wasVertical);
  std::vector<std::string> names;
  check.family = InstalledFamily(check.face, &names);
  if (check.family.empty()) {
    check.verdict = FaceVerdict::kNotInstalled;
    // The check's face name is GBK while the installed names are UTF-8; the distance means
    // something only when both are in one encoding.
    check.closest = ClosestNames(GbkToUtf8(check.face), ChineseFaces(), 3);
    return check;
  }
  // A face the system still replaces when asked in every character set it declares cannot be drawn.
  const SelectedFaceFont font(check.face, kCheckHeight);
  const std::string matched = font.MatchedFamily();
  // The system may report the family under another of its names, so the match is tried against
  // each name InstalledFamily gave.
  const bool servesItself = std::any_of(names.begin(), names.end(),
                                        [&](const std::string& name) { return SameFaceName(name, matched); });
  // What the face lacks is told to the player and decides whether it writes Chinese at all.
  if (servesItself) AskTheFontItself(font.dc);
  // Waits here for the other core's result, after the font work that could go on without it.
  const std::vector<uint32_t> characters = drawn.get();
  check.characters = static_cast<uint32_t>(characters.size());
  bool anyHanzi = false;
  for (const uint32_t code : characters) {
    // When another face stands in, its glyphs must not count as this face's own, so every
    // character goes into lacking.
    if (servesItself && FaceHasCharacter(font.dc, code)) {
      anyHanzi = anyHanzi || IsHanzi(code);
    } else {
      check.lacking.push_back(code);
    }
  }
  // Replacement is tested before the hanzi, because a replaced face has none counted and would
  // otherwise be reported as having no Chinese.
  if (!servesItself && !matched.empty()) {
    check.verdict = FaceVerdict::kReplaced;
    check.replacedBy = matched;
    return check;
  }
  // Without the carried data there is nothing to count against; the face is taken as it is.
  if (!servesItself || (!anyHanzi && !characters.empty())) {
    check.verdict = FaceVerdict::kNoChinese;
    return check;
  }
  check.verdict = FaceVerdict::kUsable;
  if (!fallbackFaceGbk.empty()) {
    check.fallbackFace = NamedFallbackFace(fallbackFaceGbk);
    check.fallbackInstalled = !InstalledFamily(check.fallbackFace).empty();
  }
  return check;
}
