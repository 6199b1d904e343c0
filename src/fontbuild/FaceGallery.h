// The face gallery: a sample set in every face the player may choose, each row in the very cells the
// build would write for that face, table and adjustment, beside the game's current font. The rows are
// drawn by a few worker threads, the rows the player sees first.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/PreviewLine.h"

// A face the gallery shows: an installed family, or a face of the player's font file.
struct GalleryFace {
  std::string family;    // UTF-8: the installed family (as --list-faces names it); empty for a file's face
  std::string fontFile;  // the font file or collection a face is in; empty for an installed one
  int faceIndex = 0;     // the face of that file
};

// The faces of one font file a gallery shows at most: a real collection holds a few dozen, while a file of a
// few kilobytes may claim 65,535 faces, each of which would be a row to draw.
inline constexpr uint32_t kMaxGalleryFacesOfFile = 64;

// The faces a gallery shows, and how many of the font file's it leaves out.
struct GalleryFaceList {
  std::vector<GalleryFace> faces;
  uint32_t fileFaces = 0;         // the faces the font file says it holds; 0 without a file
  uint32_t fileFacesLeftOut = 0;  // those of them past the first kMaxGalleryFacesOfFile
};

// The installed faces (ChineseFaces), then the font file's faces (when one is given), the first
// kMaxGalleryFacesOfFile of them.
GalleryFaceList GalleryFaces(const std::string& fontFile = {});

// How every row is drawn.
struct GalleryRequest {
  std::string sampleGbk;  // the text, as the game would show it
  int table = 1;          // which glyph table (0: 20 px, 1: 24 px, 2: 64 px)
  TableOptions adjustment;  // the player's size, shift, contrast and weight for that table
  bool bold = false;
  bool italic = false;
  std::string fallbackFaceGbk;  // empty: the default rule alone
  bool fallbackMatch = true;    // fallback faces matched to the face's ink box, as the build draws them
  std::vector<uint8_t> baseFile;  // the game's current font file; empty: the carried one
  // The maps over baseFile's code table, when they are loaded already; null: loaded by each row.
  std::shared_ptr<const CodeMaps> maps;
};

// The request with its maps loaded, for drawing many rows.
GalleryRequest WithMaps(GalleryRequest request);

// How a character of a row came to be as it is.
enum class GalleryMark : uint8_t {
  kOwn,       // drawn from the row's face (or, in the first row, the game's own cell)
  kFallback,  // drawn from another face that has it
  kNoFace,    // no face has it: the build leaves its cell as it was
  kNoPlace,   // the game has no cell for it: no build can show it
  kHalfWidth, // a single-byte character: the game's half-width cells, which a build leaves alone
};

struct GalleryCell {
  uint32_t code = 0;  // GBK code, or the single byte
  uint32_t x = 0;     // the cell's first column in the row's image
  bool wide = true;   // a whole cell (else half of one)
  GalleryMark mark = GalleryMark::kOwn;
};

struct GalleryRow {
  GalleryFace face;
  bool currentFont = false;  // the first row: the game's font as it is now
  std::string preferredName;     // UTF-8, as the chooser shows the face
  std::string faceGbk;       // the name a build takes (a file's face: the family the file gives it)
  uint32_t lacking = 0;      // the game's characters the face lacks
  PreviewLineImage image;    // the cells at their real pixels, side by side; empty when the row failed
  std::vector<GalleryCell> cells;
  std::optional<BuildFailure> failure;  // why the face could not be opened or drawn
};

// A row's image cut at cell boundaries into lines of at most `cellsPerLine` whole cells (a half-width cell
// counts half; 0 is taken as 1): the image's columns [fromX, toX) of each line, one line for an empty row.
struct GalleryPiece {
  uint32_t fromX = 0;
  uint32_t toX = 0;
  bool operator==(const GalleryPiece&) const = default;
};
std::vector<GalleryPiece> GalleryRowPieces(const GalleryRow& row, uint32_t cellsPerLine);
// The same before any row is drawn: every row of a gallery holds the sample's cells in the table's size.
std::vector<GalleryPiece> GalleryRowPieces(const std::string& sampleGbk, int table, uint32_t cellsPerLine);

// The name a row shows for a face before it is drawn, and for a file's face that cannot be read: an
// installed family as the chooser shows it, a file's face as the file and its number, counted from 1 as
// the window counts a collection's faces (第 1 个).
std::string GalleryRowName(const GalleryFace& face);

// The first row: the sample read from the base file's cells (the carried file's when there is none).
GalleryRow CurrentFontRow(const GalleryRequest& request);
// The row of one face, drawn as the build draws it. A file's face is added for this process while it
// draws (AddFontFileFace); `fileFaceAdded` says it already is.
GalleryRow DrawGalleryRow(const GalleryFace& face, const GalleryRequest& request, bool fileFaceAdded = false);

// ---- The list, sorted and filtered: orders of row indices; the first row (the current font) stays first ----
enum class GallerySort { kByName, kByLacking };
std::vector<size_t> SortGalleryRows(const std::vector<GalleryRow>& rows, GallerySort sort);
// The rows of `order` whose shown name or family holds `part` (ASCII letters in any case); all for "".
std::vector<size_t> FilterGalleryRows(const std::vector<GalleryRow>& rows, const std::vector<size_t>& order,
                                      const std::string& partUtf8);

// The rows of a list of faces, drawn on worker threads: row 0 is the current font, row i + 1 face i.
// The rows asked for by Prioritize are drawn before the others; `rowDrawn` is called on a worker thread
// as each row is done. Destroying it stops the drawing and waits for the workers.
class FaceGallery {
 public:
  // drawFirst: rows [first, end) drawn before any other from the start (those a window shows first).
  FaceGallery(std::vector<GalleryFace> faces, GalleryRequest request, unsigned threads = 0,
              std::function<void(size_t row)> rowDrawn = nullptr, std::pair<size_t, size_t> drawFirst = {0, 0});
  ~FaceGallery();
  FaceGallery(const FaceGallery&) = delete;
  FaceGallery& operator=(const FaceGallery&) = delete;

  size_t RowCount() const { return faces_.size() + 1; }
  // Rows [first, end) are drawn next (those visible in a window), before any other.
  void Prioritize(size_t first, size_t end);
  // These rows, in this order, are drawn next: a sorted or filtered list's visible rows need not be
  // neighbours in the gallery.
  void Prioritize(const std::vector<size_t>& rows);
  // The row, once drawn.
  std::optional<GalleryRow> Row(size_t row) const;
  // Waits until every row is drawn.
  void WaitAll();

 private:
  void Work();
  std::optional<size_t> NextRow();

  const std::vector<GalleryFace> faces_;
  const GalleryRequest request_;  // with its maps
  const std::function<void(size_t)> rowDrawn_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<GalleryRow>> rows_;
  std::vector<bool> taken_;
  std::vector<size_t> wanted_;  // rows to draw first, in order
  size_t nextInOrder_ = 0;
  size_t drawn_ = 0;
  bool stopping_ = false;
  std::set<std::pair<std::string, int>> added_;  // font files' faces this gallery added
  std::vector<std::thread> workers_;
};
