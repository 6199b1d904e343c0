/*
 * Draws a sample text as a row of game cells, once with the current font and once with each
 * candidate face, then helps cut the rows into lines, sort and filter them. EmptyRow lays out the
 * cells and finds their slots; CurrentFontRow fills them from the base file, DrawGalleryRow
 * through a GlyphDrawer. FaceGallery runs both on worker threads: Prioritize says which rows go
 * next, NextRow hands each out once, and Work stores and reports the result. mutex_ guards the
 * rows and their progress, while faces, request and added files are settled before the first
 * worker starts.
 */
#include "fontbuild/FaceGallery.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FaceFont.h"
#include "fontbuild/FaceNaming.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/GlyphTone.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

// The clamp keeps any request inside the three tables: -1 gives the first, 7 the last.
const fontfile::GlyphTable& TableOf(const GalleryRequest& request) {
  return fontfile::kGlyphTables[std::clamp(request.table, 0, 2)];
}

// The maps over the base file's code table (the carried file's when there is none).
std::shared_ptr<const CodeMaps> MapsOf(const GalleryRequest& request) {
  if (request.maps != nullptr) return request.maps;
  if (request.baseFile.size() < fontfile::kFileSize) {
    const CodeMaps* carried = CodeMaps::Carried();
    // The deleter does nothing because the carried maps belong to a static in CodeMaps and must
    // outlive every gallery.
    return carried != nullptr ? std::shared_ptr<const CodeMaps>(carried, [](const CodeMaps*) {}) : nullptr;
  }
  return CodeMaps::Load(request.baseFile, CarriedData(kCodeMapResource), CarriedData(kVariantMapResource));
}

// The row's cells placed side by side, each marked by whether the game has a cell for it.
GalleryRow EmptyRow(const GalleryRequest& request, const CodeMaps* maps, std::vector<std::optional<uint32_t>>* slots) {
  // Cells and slots grow together, one entry each per character, because the drawing loops use one
  // index for both. A cell without a slot is never drawn from a face: it is either half-width or
  // has no place in the game.
  const fontfile::GlyphTable& table = TableOf(request);
  GalleryRow row;
  uint32_t width = 0;
  for (const PlacedCell& placed : PlaceCells(request.sampleGbk, table.cellPixels, &width)) {
    GalleryCell cell{placed.code, placed.x, placed.wide, GalleryMark::kOwn};
    std::optional<uint32_t> slot;
    if (!placed.wide) {
      cell.mark = GalleryMark::kHalfWidth;
    } else {
      slot = maps != nullptr ? maps->SlotShowing(placed.code) : std::nullopt;
      if (!slot) cell.mark = GalleryMark::kNoPlace;
    }
    row.cells.push_back(cell);
    slots->push_back(slot);
  }
  row.image.width = width;
  row.image.height = table.cellPixels;
  row.image.levels.assign(static_cast<size_t>(width) * table.cellPixels, 0);
  return row;
}

// The image must be exactly as tall as the cell and hold x + cellPixels columns, which EmptyRow
// sees to; nothing is checked here.
void CopyCell(const uint8_t* cell, const fontfile::GlyphTable& table, uint32_t x, PreviewLineImage& image) {
  for (uint32_t row = 0; row < table.cellPixels; ++row)
    for (uint32_t column = 0; column < table.cellPixels; ++column)
      image.levels[static_cast<size_t>(row) * image.width + x + column] = ReadCellPixel(cell, table, column, row);
}

// The half-width cells are the game's own in every row: the left quarter of the character's half.
void CopyHalfWidth(const uint8_t* file, const fontfile::GlyphTable& table, const GalleryCell& cell,
                   PreviewLineImage& image) {
  const int index = fontfile::HalfWidthIndex(static_cast<uint8_t>(cell.code));
  // The index is looked up from the low byte alone, so a code above 0xFF could pass for a
  // single-byte character; the second test stops that.
  if (index < 0 || cell.code > 0xFF) return;
  const uint32_t half = table.cellPixels / 2;
  // Two characters share a cell, one above the other. Index 5 is in cell 5 / 2 = 2, and 5 % 2 = 1
  // picks its lower half. The pixels land in the lower half of the row, hence y + half on the
  // writing side.
  const uint8_t* start = file + table.tableOffset + static_cast<uint32_t>(index / 2) * table.cellBytes;
  for (uint32_t y = 0; y < half; ++y)
    for (uint32_t x = 0; x < half; ++x)
      image.levels[static_cast<size_t>(y + half) * image.width + cell.x + x] =
          ReadCellPixel(start, table, x, (index % 2) * half + y);
}

const uint8_t* BaseBytes(const GalleryRequest& request) {
  if (request.baseFile.size() >= fontfile::kFileSize) return request.baseFile.data();
  const std::string_view carried = CarriedData(kFontFileResource);
  return carried.size() >= fontfile::kFileSize ? reinterpret_cast<const uint8_t*>(carried.data()) : nullptr;
}

// A font file's face, added for this process while it lives.
class AddedFace {
 public:
  AddedFace(const GalleryFace& face, bool alreadyAdded)
      : face_(face), added_(alreadyAdded ? 0 : AddFontFileFace(face.fontFile.c_str(), face.faceIndex)) {}
  // Only a face this object added itself is removed, so one the gallery holds for all its rows
  // stays. face_ is a reference, so the GalleryFace must outlive this object.
  ~AddedFace() {
    if (added_ > 0) RemoveFontFileFace(face_.fontFile.c_str(), face_.faceIndex);
  }
  AddedFace(const AddedFace&) = delete;
  AddedFace& operator=(const AddedFace&) = delete;
  bool refused(bool alreadyAdded) const { return !alreadyAdded && added_ <= 0; }

 private:
  const GalleryFace& face_;
  int added_;
};

// An installed family as the chooser shows it, with the other names the system knows it by.
std::string InstalledName(const GalleryFace& face, std::vector<std::string>* names) {
  // names stays empty when no such family is installed, which DrawGalleryRow uses as its test.
  InstalledFamily(Utf8ToGbk(face.family), names);
  return ChineseNameWithFamily(face.family, *names);
}

// Breaks before the cell that would pass the line's end. With 20-pixel cells, two to a line and
// wide cells at 0, 20 and 40, the third ends at 60, past 40, so the pieces are 0 to 40 and 40 to
// 60. The test placed.x > from keeps a piece from being empty, and there is always at least one
// piece, even without cells.
std::vector<GalleryPiece> Pieces(const std::vector<GalleryCell>& cells, uint32_t cellPixels, uint32_t width,
                                 uint32_t cellsPerLine) {
  const uint32_t lineWidth = std::max<uint32_t>(cellsPerLine, 1) * cellPixels;
  std::vector<GalleryPiece> pieces;
  uint32_t from = 0;
  for (const GalleryCell& placed : cells) {
    const uint32_t end = placed.x + (placed.wide ? cellPixels : cellPixels / 2);
    if (end - from > lineWidth && placed.x > from) {
      pieces.push_back({from, placed.x});
      from = placed.x;
    }
  }
  pieces.push_back({from, std::max(from, width)});
  return pieces;
}

// Unlike the face check's folding, this keeps blanks, so a search text must have them where the
// name does.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace

// Settles the maps once for a request, so that the rows drawn from it share them instead of each
// reading the code table again.
GalleryRequest WithMaps(GalleryRequest request) {
  request.maps = MapsOf(request);
  return request;
}

GalleryFaceList GalleryFaces(const std::string& fontFile) {
  GalleryFaceList list;
  for (const std::string& family : ChineseFaces()) list.faces.push_back({family, {}, 0});
  if (fontFile.empty()) return list;
  FontFileFace first;
  const std::optional<BuildFailure> failure = ReadFontFileFace(fontFile, 0, &first);
  // A file that is no font still gets its row, which says why.
  list.fileFaces = failure ? 1 : std::max<uint32_t>(first.faceCount, 1);
  // Rows past the limit are not listed but counted, so that the caller can say how many are left
  // out.
  const uint32_t shown = std::min(list.fileFaces, kMaxGalleryFacesOfFile);
  list.fileFacesLeftOut = list.fileFaces - shown;
  for (uint32_t index = 0; index < shown; ++index)
    list.faces.push_back({{}, fontFile, static_cast<int>(index)});
  return list;
}

std::vector<GalleryPiece> GalleryRowPieces(const GalleryRow& row, uint32_t cellsPerLine) {
  // The row's height serves as the cell size, since EmptyRow makes each image one cell tall.
  return Pieces(row.cells, row.image.height, row.image.width, cellsPerLine);
}

// Gives the breaks before any row is drawn. They agree with a drawn row's because both come from
// PlaceCells and Pieces; the mark filled in here plays no part.
std::vector<GalleryPiece> GalleryRowPieces(const std::string& sampleGbk, int table, uint32_t cellsPerLine) {
  const uint32_t cellPixels = fontfile::kGlyphTables[std::clamp(table, 0, 2)].cellPixels;
  uint32_t width = 0;
  std::vector<GalleryCell> cells;
  for (const PlacedCell& placed : PlaceCells(sampleGbk, cellPixels, &width))
    cells.push_back({placed.code, placed.x, placed.wide, GalleryMark::kOwn});
  return Pieces(cells, cellPixels, width, cellsPerLine);
}

std::string GalleryRowName(const GalleryFace& face) {
  // Faces are numbered from 0 inside a file but shown from 1, so index 0 reads "#1".
  if (!face.fontFile.empty()) return face.fontFile + " #" + std::to_string(face.faceIndex + 1);
  std::vector<std::string> names;
  return InstalledName(face, &names);
}

GalleryRow CurrentFontRow(const GalleryRequest& request) {
  const std::shared_ptr<const CodeMaps> maps = MapsOf(request);
  std::vector<std::optional<uint32_t>> slots;
  GalleryRow row = EmptyRow(request, maps.get(), &slots);
  row.currentFont = true;
  const uint8_t* file = BaseBytes(request);
  // The row goes back with its cells laid out even on failure, so it still has its width and
  // height.
  if (file == nullptr) {
    row.failure = BuildFailure{.kind = FailureKind::kNoCarriedData, .resource = kFontFileResource};
    return row;
  }
  const fontfile::GlyphTable& table = TableOf(request);
  for (size_t i = 0; i < row.cells.size(); ++i) {
    const GalleryCell& cell = row.cells[i];
    if (cell.mark == GalleryMark::kHalfWidth) CopyHalfWidth(file, table, cell, row.image);
    if (slots[i]) CopyCell(file + fontfile::CodeCellOffset(table, *slots[i]), table, cell.x, row.image);
  }
  return row;
}

// Makes sure of the face first and returns early with a failure and whatever name is known; only
// then does it draw. A face from a file is added to the process unless fileFaceAdded says the
// caller holds it already.
GalleryRow DrawGalleryRow(const GalleryFace& face, const GalleryRequest& request, bool fileFaceAdded) {
  const std::shared_ptr<const CodeMaps> maps = MapsOf(request);
  std::vector<std::optional<uint32_t>> slots;
  GalleryRow row = EmptyRow(request, maps.get(), &slots);
  row.face = face;
  // Declared ahead of the font and the drawer, so it is destroyed after them and the file's face
  // stays available as long as they use it.
  std::optional<AddedFace> added;
  if (face.fontFile.empty()) {
    std::vector<std::string> names;
    row.faceGbk = Utf8ToGbk(face.family);
    row.preferredName = InstalledName(face, &names);
    // A name GBK cannot write is no name a build could ask for.
    if (names.empty() || GbkToUtf8(row.faceGbk) != face.family) {
      row.failure = BuildFailure{.kind = FailureKind::kFaceNotInstalled, .subject = row.faceGbk};
      return row;
    }
  } else {
    FontFileFace fileFace;
    // Set before the file is read, so that a row for an unreadable file still has a name to show
    // and sort by.
    row.preferredName = GalleryRowName(face);
    if (std::optional<BuildFailure> failure = ReadFontFileFace(face.fontFile, face.faceIndex, &fileFace)) {
      row.failure = std::move(failure);
      return row;
    }
    row.preferredName = fileFace.preferredName.empty() ? fileFace.familyUtf8 : fileFace.preferredName;
    row.faceGbk = fileFace.familyGbk;
    added.emplace(face, fileFaceAdded);
    if (added->refused(fileFaceAdded)) {
      row.failure = BuildFailure{.kind = FailureKind::kFontFileRefused, .subject = face.fontFile};
      return row;
    }
  }

  const fontfile::GlyphTable& table = TableOf(request);
  FaceStyle style;
  // A height of 0 means no adjustment and takes the table's cell size: 0 with 20-pixel cells draws
  // at 20, 22 draws at 22.
  style.height = request.adjustment.height != 0 ? request.adjustment.height : static_cast<int>(table.cellPixels);
  style.bold = request.bold;
  style.italic = request.italic;
  style.fallbackFace = request.fallbackFaceGbk;
  style.matchFallback = request.fallbackMatch;
  std::unique_ptr<PassFace> primary = CreatePassFace(row.faceGbk, style.height, style.bold, style.italic);
  if (primary == nullptr || primary->dc == nullptr) {
    row.failure = primary == nullptr ? BuildFailure{.kind = FailureKind::kFontCreation, .subject = row.faceGbk}
                                     : BuildFailure{.kind = FailureKind::kDrawingContext};
    return row;
  }
  // A face the system serves another face for cannot be built; the row says which face it would be.
  if (!IsOwnFace(primary->font, row.faceGbk)) {
    row.failure =
        BuildFailure{.kind = FailureKind::kFaceReplaced, .subject = row.faceGbk, .replacedBy = primary->family};
    return row;
  }
  const std::vector<uint32_t> characters = CharactersTheBuildDraws();
  // Counted on the face alone, before the drawer brings in fallbacks, and over all the characters
  // the build draws, not just the sample's.
  row.lacking = static_cast<uint32_t>(characters.size() - CharactersOfFace(primary->dc, characters).size());

  GlyphDrawer drawer(row.faceGbk, std::move(primary), style);
  const uint8_t* file = BaseBytes(request);
  std::vector<uint8_t> cell(table.cellBytes);
  for (size_t i = 0; i < row.cells.size(); ++i) {
    GalleryCell& placed = row.cells[i];
    if (placed.mark == GalleryMark::kHalfWidth && file != nullptr) CopyHalfWidth(file, table, placed, row.image);
    if (!slots[i]) continue;  // the build draws only the cells the game has
    // The buffer is reused for each character, so it is cleared first, or pixels of the previous
    // one could remain.
    std::fill(cell.begin(), cell.end(), 0);
    const PassFace* from = drawer.Draw(placed.code, table, cell.data(), request.adjustment.shift);
    if (from == nullptr) {
      placed.mark = GalleryMark::kNoFace;
      // The build leaves such a cell as the base file has it.
      if (file != nullptr) CopyCell(file + fontfile::CodeCellOffset(table, *slots[i]), table, placed.x, row.image);
      continue;
    }
    // The drawer hands back the face it drew from, so comparing addresses is enough to tell a
    // fallback from the face itself.
    if (from != &drawer.primary()) placed.mark = GalleryMark::kFallback;
    // Tone is applied to freshly drawn cells only; those copied from the base file keep their
    // levels.
    ToneCell(cell.data(), table, request.adjustment.contrast, request.adjustment.weight);
    CopyCell(cell.data(), table, placed.x, row.image);
  }
  return row;
}

// Returns indices into rows and leaves the rows where they are. Names decide when the counts are
// equal, and the stable sort keeps rows with equal names in their given order.
std::vector<size_t> SortGalleryRows(const std::vector<GalleryRow>& rows, GallerySort sort) {
  std::vector<size_t> order;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].currentFont) order.push_back(i);
  }
  const auto name = [&](size_t i) { return Folded(rows[i].preferredName); };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // A face that failed has no count: it goes last when sorted by what faces lack.
    if (sort == GallerySort::kByLacking) {
      const bool failedA = rows[a].failure.has_value(), failedB = rows[b].failure.has_value();
      // True when only b failed, which puts a first. Two failed rows go on to the tests below.
      if (failedA != failedB) return failedB;
      if (rows[a].lacking != rows[b].lacking) return rows[a].lacking < rows[b].lacking;
    }
    return name(a) < name(b);
  });
  // Walking backwards while inserting at the front leaves the current font's row ahead of all
  // others, and several such rows in their own order.
  for (size_t i = rows.size(); i-- > 0;) {
    if (rows[i].currentFont) order.insert(order.begin(), i);
  }
  return order;
}

// Keeps the order given, so sorting comes first. The family is searched as well as the shown name,
// so a face can be found by either; an empty text keeps every row.
std::vector<size_t> FilterGalleryRows(const std::vector<GalleryRow>& rows, const std::vector<size_t>& order,
                                      const std::string& partUtf8) {
  const std::string part = Folded(partUtf8);
  std::vector<size_t> kept;
  for (const size_t i : order) {
    const GalleryRow& row = rows[i];
    if (row.currentFont || part.empty() || Folded(row.preferredName).find(part) != std::string::npos ||
        Folded(row.face.family).find(part) != std::string::npos) {
      kept.push_back(i);
    }
  }
  return kept;
}

FaceGallery::FaceGallery(std::vector<GalleryFace> faces, GalleryRequest request, unsigned threads,
                         std::function<void(size_t)> rowDrawn, std::pair<size_t, size_t> drawFirst)
    : faces_(std::move(faces)), request_(WithMaps(std::move(request))), rowDrawn_(std::move(rowDrawn)) {
  rows_.resize(RowCount());
  taken_.assign(RowCount(), false);
  // A file's faces are added once for all the rows that draw them.
  for (const GalleryFace& face : faces_) {
    if (face.fontFile.empty() || added_.count({face.fontFile, face.faceIndex}) != 0) continue;
    // A face that could not be added is not recorded, so DrawGalleryRow tries it again itself and
    // puts the refusal on its row.
    if (AddFontFileFace(face.fontFile.c_str(), face.faceIndex) > 0) added_.insert({face.fontFile, face.faceIndex});
  }
  Prioritize(drawFirst.first, drawFirst.second);  // before any worker can take a row
  // hardware_concurrency may return 0, so at least one worker is made, and at most four: 8 cores
  // give 4, an unknown number gives 1.
  if (threads == 0) threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
  // Started last, because workers read faces_, request_ and added_ without the lock; these must
  // not change until the workers are joined.
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

FaceGallery::~FaceGallery() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  // Faces are removed only after the joins, as a worker may be drawing with one until then. A
  // worker finishes its current row before it sees stopping_.
  for (const auto& [file, index] : added_) RemoveFontFileFace(file.c_str(), index);
}

// Takes no lock itself: the other overload does, and a std::mutex must not be locked twice by one
// thread.
void FaceGallery::Prioritize(size_t first, size_t end) {
  std::vector<size_t> rows;
  for (size_t row = first; row < end && row < RowCount(); ++row) rows.push_back(row);
  Prioritize(rows);
}

void FaceGallery::Prioritize(const std::vector<size_t>& rows) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A new wish replaces the last one. Rows already taken may be listed, since NextRow skips them,
  // and no worker needs waking because none sleeps while rows remain.
  wanted_.clear();
  for (const size_t row : rows) {
    if (row < RowCount()) wanted_.push_back(row);
  }
}

std::optional<GalleryRow> FaceGallery::Row(size_t row) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Hands out a copy made under the lock, so the caller can use it while workers go on. It is
  // empty for a row not drawn yet or out of range.
  return row < rows_.size() ? rows_[row] : std::nullopt;
}

void FaceGallery::WaitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return drawn_ == RowCount(); });
}

// The caller must hold mutex_, since choosing a row and marking it taken have to be one step, or
// two workers could draw the same row. Once no wanted row is free it goes on in order;
// nextInOrder_ only moves forward because a taken row is never given back.
std::optional<size_t> FaceGallery::NextRow() {
  for (const size_t row : wanted_) {
    if (!taken_[row]) {
      taken_[row] = true;
      return row;
    }
  }
  while (nextInOrder_ < RowCount() && taken_[nextInOrder_]) ++nextInOrder_;
  if (nextInOrder_ == RowCount()) return std::nullopt;
  taken_[nextInOrder_] = true;
  return nextInOrder_;
}

void FaceGallery::Work() {
  while (true) {
    std::optional<size_t> row;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      row = NextRow();
    }
    if (!row) return;
    GalleryRow drawn = CurrentFontRow(request_);
    if (*row != 0) {
      // Row 0 is the current font's, so row n shows faces_[n - 1].
      const GalleryFace& face = faces_[*row - 1];
      drawn = DrawGalleryRow(face, request_, added_.count({face.fontFile, face.faceIndex}) != 0);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      rows_[*row] = std::move(drawn);
    }
    // Called on the worker's thread with the lock released, so the callback can fetch the new row
    // through Row without blocking on itself.
    if (rowDrawn_) rowDrawn_(*row);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted after the callback, so when WaitAll returns, each row's callback has finished too.
      ++drawn_;
    }
    changed_.notify_all();
  }
}
