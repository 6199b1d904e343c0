// One font face at the pixel size a cell height asks for, rendering code points into 0..16 coverage rows,
// and the installed face that serves a font request. Only that face draws: like the platform's glyph
// calls, nothing here links other faces in for a character it lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/posix/FaceFacts.h"
#include "platform/posix/FontMatch.h"

namespace raster {

// What the size rules need of a face's tables, in font units.
struct FaceVerticalMetrics {
  int unitsPerEm = 0;
  int winAscent = 0;    // OS/2 usWinAscent
  int winDescent = 0;   // OS/2 usWinDescent (taken as its magnitude)
  int hheaAscent = 0;   // hhea ascender
  int hheaDescent = 0;  // hhea descender (negative below the baseline)
};

struct SizeChoice {
  int ppem = 0;
  int ascent = 0;   // rows above the baseline (tmAscent)
  int descent = 0;  // rows below it (tmDescent)
  bool operator==(const SizeChoice&) const = default;
};

// The VDMX entry for a cell height: among the entries of the first ratio group that fits a 1:1 device,
// the one with the largest pixel size whose yMax − yMin does not exceed the height, provided the group
// reaches the height at all. Nothing when the table has no such entry or is malformed.
std::optional<SizeChoice> VdmxSizeForHeight(std::span<const uint8_t> vdmx, int cellHeight);

// Pixel size, ascent and descent for a positive cell height (ascent + descent), a negative character
// height (em size), or 0 (a default cell of 16). A VDMX entry for the height wins over the scaling rule.
SizeChoice ChooseSize(const FaceVerticalMetrics& metrics, int height, std::span<const uint8_t> vdmx = {});

// One rendered glyph. Origin: from the pen position on the baseline to the bitmap's upper-left corner,
// x to the right, y upward. An empty glyph (a space) has no bits.
struct RasterGlyph {
  uint32_t blackBoxX = 0;
  uint32_t blackBoxY = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  int16_t advanceX = 0;
  uint32_t pitch = 0;         // (blackBoxX + 3) & ~3
  std::vector<uint8_t> bits;  // pitch × blackBoxY bytes of coverage 0..16, or none
};

// Line metrics of a sized face, for the text metrics record.
struct LineMetrics {
  SizeChoice size;
  int internalLeading = 0;
  int externalLeading = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  bool fixedPitch = false;
};

class SizedFace {
 public:
  // Opens face `index` of `file` at the size a height asks for (see ChooseSize). Null on failure.
  static std::unique_ptr<SizedFace> Open(const std::string& file, int index, int height);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  const LineMetrics& metrics() const { return metrics_; }
  // The face's glyph for the code point; for a code point the face lacks, its missing-glyph outline
  // (glyph 0), as the platform draws it. False when the glyph cannot be loaded as an outline.
  bool Render(char32_t codePoint, RasterGlyph* out);
  // Whether the face's own character map has the code point.
  bool HasGlyph(char32_t codePoint) const;
  // The bytes of one of the face's tables (tag as four characters, first in the high byte).
  bool LoadTable(uint32_t tag, std::vector<uint8_t>* out) const;

 private:
  struct Face;
  explicit SizedFace(std::unique_ptr<Face> face);
  std::unique_ptr<Face> face_;
  LineMetrics metrics_;
};

// ---- What a face's own character map holds (FreeType's Unicode charmap), without sizing it ----
// Read once per face and file stamp, and kept between runs (FaceFacts.h). False for a face that will not
// open.

// The stamp the facts of face `index` of `file` are kept under: the file's, with its table directory hashed
// too (for a file that is no sfnt font, its first 4 KiB). Nothing when the file cannot be read.
std::optional<FaceStamp> StampOfFace(const std::string& file, int index);
// Whether face `index` of `file` maps at least one of the code points. A "no" is the font's own.
bool FaceMapsAnyOf(const std::string& file, int index, std::span<const char32_t> codePoints);
// Whether it maps at least one CJK unified ideograph: the face writes Chinese, as a font request for the
// Chinese character set asks. A "no" is the font's own.
bool FaceWritesChinese(const std::string& file, int index);
// Keeps the facts read so far for the next run (best effort).
void SaveFaceFacts();

// The face that serves a request (fontmatch::ChoosePrimaryFace, with FaceWritesChinese), with its family
// (UTF-8). A face known to open is opened at the height on first need; any other is opened at once, and
// one that will not open gives way to the next choice. Nothing when no installed face can serve the
// request. Used by one thread at a time.
struct MatchedFace {
  std::string family;
  std::string file;
  int index = 0;
  int height = 0;
  FaceFacts facts;                  // answers for its characters until it is opened
  std::unique_ptr<SizedFace> face;  // once opened
  bool failed = false;              // it would not open

  // The sized face, opened now when it is not yet; null when it will not open.
  SizedFace* Sized();
  // From now on HasGlyph answers from facts read from the font in this run, not from the cache file: for
  // an answer told to the player.
  void ReadFactsFromTheFont();
  // SizedFace::HasGlyph, answered from the facts while the face is not open.
  bool HasGlyph(char32_t codePoint);
  // SizedFace::LoadTable, read from the file while the face is not open.
  bool LoadTable(uint32_t tag, std::vector<uint8_t>* out);
};
std::optional<MatchedFace> OpenMatchedFace(const fontmatch::FaceRequest& request, int height);

}  // namespace raster
