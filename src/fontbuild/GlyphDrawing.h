// Drawing characters into glyph cells the way the build does: a face in the asked style, the faces that
// supply what it lacks, and one character into one cell. The glyph pass and the window's preview share it,
// so the preview shows the very pixels the build writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "fontbuild/FaceCheck.h"
#include "fontbuild/FaceFont.h"
#include "fontbuild/FallbackMatch.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/Win32.h"

// How the faces of a drawing are asked for.
struct FaceStyle {
  int height = 0;  // pixel height handed to font creation
  bool bold = false;
  bool italic = false;
  std::string fallbackFace;  // GBK, as the player named it; empty: none (FallbackOrder)
  bool matchFallback = true;  // fallback faces drawn at the height and offset that match the face's ink box
};

// One face of a pass: its font in a context of its own, and what of the asked style is made from its
// regular glyphs because the family has no such face of its own.
struct PassFace {
  HFONT font = nullptr;
  HDC dc = nullptr;
  bool embolden = false;
  bool slant = false;
  int32_t ascent = 0;  // rows above the baseline: each face sits in the cell as its own metrics place it
  int height = 0;      // the pixel height it was created at
  int32_t offset = 0;  // rows its glyphs move down beyond the drawing's shift (a matched fallback face)
  std::string family;  // UTF-8, as the platform names the face it selected
  PassFace() = default;
  PassFace(const PassFace&) = delete;
  PassFace& operator=(const PassFace&) = delete;
  ~PassFace() {
    if (dc != nullptr) DeleteDC(dc);
    if (font != nullptr) DeleteObject(font);
  }
};

// The face at a height in the asked style: the family's own bold or italic face where one is installed,
// else the regular face with that style made from its glyphs; selected into a context of its own, with
// its ascent. Null when the font cannot be created; a face whose context could not be made has no dc.
std::unique_ptr<PassFace> CreatePassFace(const std::string& faceGbk, int height, bool bold, bool italic);

// Draws one character into its cell from a face that has it, in the face's style, on the face's own
// baseline moved down by `shift` rows (cut at the cell's edges). False when the face cannot draw it;
// the cell is then left as it was.
bool DrawCharacter(const PassFace& face, uint32_t code, const fontfile::GlyphTable& table, uint8_t* cell,
                   int32_t shift = 0);

// The height and offset at which the fallback face (created in `style` as `fallbackGbk`) draws its ink
// box nearest the primary face's in cells of `table`, measured on the reference characters both draw.
// Nothing when they share none: the fallback then draws as asked.
std::optional<FallbackFit> MatchFallbackFace(const PassFace& primary, const PassFace& fallback,
                                             const std::string& fallbackGbk, const FaceStyle& style,
                                             const fontfile::GlyphTable& table);

// What the drawers of one face and fallback face share, on whatever thread they draw: the names
// FallbackOrder gives them, asked once on first need, and each fallback face's match to a table's cells,
// computed once by the first drawer that needs it (a drawer that asks while another computes it waits
// for that answer instead of computing it again).
class FallbackNames {
 public:
  FallbackNames(std::string faceGbk, std::string fallbackFaceGbk)
      : face_(std::move(faceGbk)), fallbackFace_(std::move(fallbackFaceGbk)) {}
  // With the names already asked: FallbackOrder(faceGbk, fallbackFaceGbk)'s answer.
  FallbackNames(std::string faceGbk, std::string fallbackFaceGbk, std::vector<std::string> asked)
      : FallbackNames(std::move(faceGbk), std::move(fallbackFaceGbk)) {
    std::call_once(once_, [&] { names_ = std::move(asked); });
  }
  const std::vector<std::string>& Get() {
    std::call_once(once_, [this] { names_ = FallbackOrder(face_, fallbackFace_); });
    return names_;
  }

  // The match of fallback face `fallbackGbk` for the cells of `table` in `style`: `compute`'s answer,
  // asked of the first caller only. Every drawer sharing this object draws the same face in the same
  // way, so its answer holds for all of them.
  template <typename Compute>
  std::optional<FallbackFit> Match(const std::string& fallbackGbk, const fontfile::GlyphTable& table,
                                   const FaceStyle& style, Compute&& compute) {
    std::shared_ptr<MatchEntry> entry;
    {
      std::lock_guard<std::mutex> lock(matchesMutex_);
      std::shared_ptr<MatchEntry>& slot =
          matches_[MatchKey{fallbackGbk, table.kind, table.cellPixels, style.height, style.bold, style.italic}];
      if (slot == nullptr) slot = std::make_shared<MatchEntry>();
      entry = slot;
    }
    std::call_once(entry->once, [&] { entry->fit = compute(); });
    return entry->fit;
  }

 private:
  using MatchKey = std::tuple<std::string, int, uint32_t, int, bool, bool>;
  struct MatchEntry {
    std::once_flag once;
    std::optional<FallbackFit> fit;
  };

  const std::string face_;
  const std::string fallbackFace_;
  std::once_flag once_;
  std::vector<std::string> names_;
  std::mutex matchesMutex_;
  std::map<MatchKey, std::shared_ptr<MatchEntry>> matches_;
};

// The faces that supply what the pass's face lacks, each created on first need, in FallbackOrder's order
// (the one the request names, then the default rule's); never the pass's own face. With the style's
// match, each is created at the height and offset MatchFallbackFace finds for the table it first draws in.
// `names`, when given, is shared with other drawers of the same face and fallback face.
class FallbackFaces {
 public:
  // primary: the pass's own face, measured for the match; may be null (nothing is matched then).
  FallbackFaces(const FaceStyle& style, std::string primaryFaceGbk, const PassFace* primary,
                std::shared_ptr<FallbackNames> names = nullptr)
      : request_(style), primaryFace_(std::move(primaryFaceGbk)), primary_(primary), shared_(std::move(names)) {}

  // The first face that has the character itself, or null when none has. Matched to the cells of
  // `table` when it is given and the style asks for the match.
  PassFace* For(uint32_t code, const fontfile::GlyphTable* table = nullptr) {
    if (!named_) Name();
    for (size_t i = 0; i < names_.size(); ++i) {
      if (faces_[i] == nullptr && !failed_[i]) Open(i);
      if (faces_[i] == nullptr || !FaceHasCharacter(faces_[i]->dc, code)) continue;
      // Only a face that draws is matched: the faces asked before it only said they lack the character.
      if (!matched_[i] && request_.matchFallback && primary_ != nullptr && table != nullptr) {
        Match(names_[i], *table, faces_[i]);
        matched_[i] = true;
      }
      return faces_[i].get();
    }
    return nullptr;
  }

 private:
  void Name() {
    named_ = true;
    names_ = shared_ != nullptr ? shared_->Get() : FallbackOrder(primaryFace_, request_.fallbackFace);
    faces_.resize(names_.size());
    failed_.assign(names_.size(), false);
    matched_.assign(names_.size(), false);
  }
  void Open(size_t i) {
    std::unique_ptr<PassFace> face = CreatePassFace(names_[i], request_.height, request_.bold, request_.italic);
    // A face the system replaces by another is not drawn as that other face.
    const bool usable = face != nullptr && face->dc != nullptr && IsOwnFace(face->font, names_[i]) &&
                        (primary_ == nullptr || !SameFaceName(face->family, primary_->family)) &&
                        std::none_of(faces_.begin(), faces_.end(), [&](const std::unique_ptr<PassFace>& other) {
                          return other != nullptr && SameFaceName(other->family, face->family);
                        });
    if (!usable) {
      failed_[i] = true;
      return;
    }
    faces_[i] = std::move(face);
  }
  // Puts the matched face in place of the one at the asked height (kept when the match is that height).
  void Match(const std::string& name, const fontfile::GlyphTable& table, std::unique_ptr<PassFace>& face) {
    const auto compute = [&] { return MatchFallbackFace(*primary_, *face, name, request_, table); };
    const std::optional<FallbackFit> fit =
        shared_ != nullptr ? shared_->Match(name, table, request_, compute) : compute();
    if (!fit) return;
    if (fit->height != face->height) {
      std::unique_ptr<PassFace> matched = CreatePassFace(name, fit->height, request_.bold, request_.italic);
      if (matched == nullptr || matched->dc == nullptr) return;
      face = std::move(matched);
    }
    face->offset = fit->offset;
  }

  const FaceStyle request_;
  std::string primaryFace_;  // GBK, as asked for
  const PassFace* primary_;
  std::shared_ptr<FallbackNames> shared_;
  bool named_ = false;
  std::vector<std::string> names_;
  std::vector<std::unique_ptr<PassFace>> faces_;
  std::vector<bool> failed_;
  std::vector<bool> matched_;
};

// The rows a face's glyphs move down in a drawing moved by `shift`: the face's own offset added, the
// whole held within the cell.
inline int32_t FaceShift(const PassFace& face, const fontfile::GlyphTable& table, int32_t shift) {
  const int32_t limit = static_cast<int32_t>(table.cellPixels);
  return std::clamp(shift + face.offset, -limit, limit);
}

// Draws characters as the build does: each from the asked face when it has it, else from the first of
// its fallback faces that has it. The glyph pass and both previews draw through one.
class GlyphDrawer {
 public:
  // primary: the asked face (faceGbk), created in `style` (CreatePassFace), with its context. names:
  // the fallback faces' names shared with other drawers of the face (FallbackNames), or null.
  GlyphDrawer(const std::string& faceGbk, std::unique_ptr<PassFace> primary, const FaceStyle& style,
              std::shared_ptr<FallbackNames> names = nullptr)
      : primary_(std::move(primary)), fallbacks_(style, faceGbk, primary_.get(), std::move(names)) {}

  const PassFace& primary() const { return *primary_; }
  // Opens (and matches) the fallback face that draws `code` in cells of `table` when the asked face
  // lacks it, so that drawing it later finds that face ready.
  void Prepare(uint32_t code, const fontfile::GlyphTable& table) {
    if (!FaceHasCharacter(primary_->dc, code)) fallbacks_.For(code, &table);
  }
  // Draws code into cell as DrawCharacter does (a matched fallback face moved by its offset too, the
  // whole shift held within the cell); the face it came from, or null when no face could draw it (the
  // cell is then as it was).
  const PassFace* Draw(uint32_t code, const fontfile::GlyphTable& table, uint8_t* cell, int32_t shift = 0);

 private:
  std::unique_ptr<PassFace> primary_;
  FallbackFaces fallbacks_;
};

// A drawer for the face in the style; null when the face cannot be created or has no context.
std::unique_ptr<GlyphDrawer> CreateGlyphDrawer(const std::string& faceGbk, const FaceStyle& style,
                                               std::shared_ptr<FallbackNames> names = nullptr);
