// Glyph table passes: redraw every mapped code cell of tables of the font file, on one thread or several,
// each character once a table.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "dict/HMCStringDict.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "fontbuild/GlyphDrawing.h"
#include "fontbuild/GlyphStyle.h"
#include "fontbuild/GlyphTone.h"
#include "fontbuild/Messages.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"

namespace {

// Slots a run holds: small enough that two threads stay busy to the end and the progress moves
// smoothly, large enough that handing runs out costs nothing next to drawing them.
constexpr uint32_t kSlotsPerRun = 128;

// What a run of slots did, slot by slot, for the calling thread to report as the pass would have.
enum class SlotOutcome : uint8_t { kNothing, kDrawn, kByFallback, kMissing };

struct RunResult {
  std::vector<SlotOutcome> outcomes;       // one for each slot of the run
  std::vector<std::string> fallbackFaces;  // the face of each kByFallback slot, in order
  std::vector<TableReport::FaceDrawing> fallbackDrawing;  // and how that face drew it
};

// One run: a table's slots [first, end).
struct SlotRun {
  size_t table;
  uint32_t first;
  uint32_t end;
};

// For each slot, the lowest slot that shows the same character (itself for the first, and for a slot with
// nothing to draw). A drawn cell depends on nothing but its character and its table's options (it is
// cleared first, and every drawer picks the same face for a character), so each character is drawn once
// per table and the later slots showing it get a copy of that cell.
std::vector<uint32_t> FirstSlotsOfCharacters(const std::vector<uint32_t>& characters) {
  std::vector<uint32_t> firstSlots(fontfile::kCodeCount);
  std::unordered_map<uint32_t, uint32_t> firstSlotOf;
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    const uint32_t code = characters[slot];
    firstSlots[slot] = code == 0 ? slot : firstSlotOf.try_emplace(code, slot).first->second;
  }
  return firstSlots;
}

// How a reported slot came out, for the later slots of its character to report the same.
struct ReportedSlot {
  SlotOutcome outcome = SlotOutcome::kNothing;
  const std::string* fallbackFace = nullptr;  // into the run's result, for kByFallback
  const TableReport::FaceDrawing* fallbackDrawing = nullptr;
};

// A table of the drawing, as it was set up on the calling thread.
struct TableSetup {
  const fontfile::GlyphTable* table = nullptr;
  FaceStyle style;
  std::optional<BuildFailure> failure;  // why the table cannot be drawn; reported when its turn comes
  const char* failureText = nullptr;    // what the pass prints then
  // Drawers not in use: the one made while setting up, and those runs gave back.
  std::mutex spareMutex;
  std::vector<std::unique_ptr<GlyphDrawer>> spare;
};

class TableDrawing {
 public:
  explicit TableDrawing(const GlyphTablesRequest& request)
      : request_(request),
        names_(request.fallbackOrder != nullptr
                   ? std::make_shared<FallbackNames>(request.faceName, request.fallbackFace, *request.fallbackOrder)
                   : std::make_shared<FallbackNames>(request.faceName, request.fallbackFace)),
        tables_(request.tables.size()) {}

  bool Run(TableReport* reports) {
    size_t drawable = 0;  // tables before the first that cannot be drawn
    for (; drawable < tables_.size(); ++drawable) {
      reports[drawable] = TableReport{};
      reports[drawable].kind = request_.tables[drawable].kind;
      if (!SetUp(drawable, reports[drawable])) break;
    }
    for (size_t t = 0; t < drawable; ++t) {
      for (uint32_t first = 0; first < fontfile::kCodeCount; first += kSlotsPerRun) {
        runs_.push_back({t, first, std::min(first + kSlotsPerRun, fontfile::kCodeCount)});
      }
    }
    drawable_ = drawable;
    if (drawable > 0) firstSlots_ = FirstSlotsOfCharacters(*request_.slotCharacters);
    reported_.assign(fontfile::kCodeCount, ReportedSlot{});
    results_.resize(runs_.size());
    done_.assign(runs_.size(), false);

    const unsigned threads = std::min<size_t>(std::max(1u, request_.threads), std::max<size_t>(runs_.size(), 1));
    std::vector<std::thread> workers;
    if (threads > 1) {
      for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
    }
    const bool drawn = Report(drawable, reports, threads == 1);
    stop_.store(true);
    for (std::thread& worker : workers) worker.join();
    return drawn;
  }

 private:
  void Print(const char* text) const { PrintPassText(request_.output, text); }

  // The checks a pass makes before it draws, in its order, and the drawer of the table's face.
  bool SetUp(size_t t, TableReport& report) {
    TableSetup& setup = tables_[t];
    const GlyphTablesRequest::Table& asked = request_.tables[t];
    setup.table = fontfile::GlyphTableForKind(asked.kind);
    if (setup.table == nullptr) {
      setup.failureText = messages::kBadFontKind;
      setup.failure = BuildFailure{.kind = FailureKind::kBadTableKind, .table = asked.kind};
      return false;
    }
    if (const uint32_t count = request_.image != nullptr ? fontfile::CodeCountOf(request_.image) : 0;
        count != fontfile::kCodeCount || request_.slotCharacters == nullptr ||
        request_.slotCharacters->size() < fontfile::kCodeCount) {
      setup.failureText = messages::kBadFontFile;
      setup.failure =
          BuildFailure{.kind = FailureKind::kWrongCodeCount, .subject = request_.fontFilePath, .codeCount = count};
      return false;
    }
    setup.style =
        FaceStyle{asked.height, request_.bold, request_.italic, request_.fallbackFace, request_.fallbackMatch};
    std::unique_ptr<PassFace> primary =
        CreatePassFace(request_.faceName, asked.height, request_.bold, request_.italic);
    if (primary == nullptr || primary->dc == nullptr) {
      setup.failureText = primary == nullptr ? messages::kFontCreationFailed : messages::kMemoryDcFailed;
      setup.failure = primary == nullptr
                          ? BuildFailure{.kind = FailureKind::kFontCreation, .subject = request_.faceName}
                          : BuildFailure{.kind = FailureKind::kDrawingContext};
      return false;
    }
    report.matchedFace = primary->family;
    setup.spare.push_back(std::make_unique<GlyphDrawer>(request_.faceName, std::move(primary), setup.style, names_));
    return true;
  }

  // Opens and matches the fallback faces a table draws from before its runs meet them: the tables'
  // matches then run side by side on the workers, each once (FallbackNames shares them), instead of one
  // after another as the runs reach their first character the face lacks.
  void Prepare(size_t t) {
    TableSetup& setup = tables_[t];
    std::unique_ptr<GlyphDrawer> drawer = TakeDrawer(setup);
    if (drawer == nullptr) return;
    std::vector<uint32_t> codes(request_.slotCharacters->begin(),
                                request_.slotCharacters->begin() + fontfile::kCodeCount);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (const uint32_t code : codes) {
      if (stop_.load(std::memory_order_relaxed)) break;
      if (code != 0) drawer->Prepare(code, *setup.table);
    }
    std::lock_guard<std::mutex> lock(setup.spareMutex);
    setup.spare.push_back(std::move(drawer));
  }

  // A worker: the tables' fallback faces first, then runs in order, until there are none left or the
  // drawing stops.
  void Work() {
    for (size_t t = nextPrepared_.fetch_add(1); t < drawable_ && !stop_.load(); t = nextPrepared_.fetch_add(1)) {
      Prepare(t);
    }
    for (size_t run = next_.fetch_add(1); run < runs_.size() && !stop_.load(); run = next_.fetch_add(1)) {
      DrawRun(run);
      {
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_[run] = true;
      }
      doneChanged_.notify_all();
    }
  }

  std::unique_ptr<GlyphDrawer> TakeDrawer(TableSetup& setup) {
    {
      std::lock_guard<std::mutex> lock(setup.spareMutex);
      if (!setup.spare.empty()) {
        std::unique_ptr<GlyphDrawer> drawer = std::move(setup.spare.back());
        setup.spare.pop_back();
        return drawer;
      }
    }
    return CreateGlyphDrawer(request_.faceName, setup.style, names_);
  }

  void DrawRun(size_t index) {
    const SlotRun& run = runs_[index];
    TableSetup& setup = tables_[run.table];
    RunResult& result = results_[index];
    result.outcomes.assign(run.end - run.first, SlotOutcome::kNothing);
    std::unique_ptr<GlyphDrawer> drawer = TakeDrawer(setup);
    const GlyphTablesRequest::Table& asked = request_.tables[run.table];
    const int32_t shift = asked.shift;
    for (uint32_t slot = run.first; slot < run.end; ++slot) {
      if (stop_.load(std::memory_order_relaxed)) break;
      const uint32_t code = (*request_.slotCharacters)[slot];
      // A later slot of a character is filled from its first when reported.
      if (code == 0 || firstSlots_[slot] != slot) continue;
      SlotOutcome& outcome = result.outcomes[slot - run.first];
      uint8_t* cell = request_.image + fontfile::CodeCellOffset(*setup.table, slot);
      const PassFace* face = drawer != nullptr ? drawer->Draw(code, *setup.table, cell, shift) : nullptr;
      if (face != nullptr) ToneCell(cell, *setup.table, asked.contrast, asked.weight);
      if (face == nullptr) {
        outcome = SlotOutcome::kMissing;
      } else if (face != &drawer->primary()) {
        outcome = SlotOutcome::kByFallback;
        result.fallbackFaces.push_back(face->family);
        result.fallbackDrawing.push_back({face->height, FaceShift(*face, *setup.table, shift)});
      } else {
        outcome = SlotOutcome::kDrawn;
      }
    }
    if (drawer == nullptr) return;
    std::lock_guard<std::mutex> lock(setup.spareMutex);
    setup.spare.push_back(std::move(drawer));
  }

  void WaitFor(size_t run) {
    std::unique_lock<std::mutex> lock(doneMutex_);
    doneChanged_.wait(lock, [&] { return done_[run]; });
  }

  bool StopRequested() const {
    const BuildOutput* output = request_.output;
    return output != nullptr && output->stopRequested && output->stopRequested();
  }

  // On the calling thread: each table's runs reported in order, slot by slot, as its pass reports them.
  bool Report(size_t drawable, TableReport* reports, bool drawHere) {
    size_t run = 0;
    for (size_t t = 0; t < tables_.size(); ++t) {
      TableReport& report = reports[t];
      if (t == drawable) {
        if (tables_[t].failureText != nullptr) Print(tables_[t].failureText);
        report.failure = tables_[t].failure;
        return false;
      }
      const fontfile::GlyphTable& table = *tables_[t].table;
      for (; run < runs_.size() && runs_[run].table == t; ++run) {
        if (drawHere) {
          DrawRun(run);
        } else {
          WaitFor(run);
        }
        if (!ReportRun(runs_[run], results_[run], report)) {
          report.failure = BuildFailure{.kind = FailureKind::kStopped};
          return false;
        }
      }
      Progress(PassProgress{table.kind, fontfile::kCodeCount, fontfile::kCodeCount});
      if (report.glyphsDrawn == 0) {
        report.failure =
            BuildFailure{.kind = FailureKind::kNothingDrawn, .subject = request_.faceName, .table = table.kind};
        return false;
      }
      if (std::optional<BuildFailure> blanked = Blanked(t, report)) {
        report.failure = std::move(blanked);
        return false;
      }
      report.written = true;
      if (request_.printPassDone) Print(messages::kPassDone);
    }
    return true;
  }

  // A table most of whose drawn cells came out without ink is refused before anything keeps it: the
  // player's adjustment moved, shrank or toned the glyphs out of their cells (or the face draws none).
  std::optional<BuildFailure> Blanked(size_t t, const TableReport& report) const {
    const fontfile::GlyphTable& table = *tables_[t].table;
    InkCount ink;
    for (const uint32_t slot : report.drawnSlots) {
      ink.Add((*request_.slotCharacters)[slot], request_.image + fontfile::CodeCellOffset(table, slot),
              table);
    }
    if (!ink.MostlyBlank()) return std::nullopt;
    const GlyphTablesRequest::Table& asked = request_.tables[t];
    const TableOptions adjustment{asked.height == static_cast<int>(table.cellPixels) ? 0 : asked.height,
                                  asked.shift, asked.contrast, asked.weight};
    return BuildFailure{.kind = FailureKind::kTableBlanked,
                        .subject = request_.faceName,
                        .table = table.kind,
                        .adjustment = adjustment,
                        .blankCells = ink.blank,
                        .drawnCells = ink.drawn};
  }

  void Progress(const PassProgress& progress) const {
    const BuildOutput* output = request_.output;
    if (output != nullptr && output->progress) output->progress(progress);
  }

  // False when the pass was asked to stop before the run's end.
  bool ReportRun(const SlotRun& run, const RunResult& result, TableReport& report) {
    const fontfile::GlyphTable& table = *tables_[run.table].table;
    size_t fallback = 0;
    for (uint32_t slot = run.first; slot < run.end; ++slot) {
      if (StopRequested()) {
        stop_.store(true);
        return false;
      }
      Progress(PassProgress{table.kind, slot, fontfile::kCodeCount});
      ReportedSlot& reported = reported_[slot];
      if (const uint32_t first = firstSlots_[slot]; first != slot) {
        // The first slot's run is this one or one reported before it, so its cell is finished.
        reported = reported_[first];
        // A character no face has leaves each of its cells as it was.
        if (reported.outcome == SlotOutcome::kDrawn || reported.outcome == SlotOutcome::kByFallback) {
          std::memcpy(request_.image + fontfile::CodeCellOffset(table, slot),
                      request_.image + fontfile::CodeCellOffset(table, first), table.cellBytes);
        }
      } else {
        reported = ReportedSlot{result.outcomes[slot - run.first]};
        if (reported.outcome == SlotOutcome::kByFallback) {
          reported.fallbackFace = &result.fallbackFaces[fallback];
          reported.fallbackDrawing = &result.fallbackDrawing[fallback++];
        }
      }
      switch (reported.outcome) {
        case SlotOutcome::kNothing: continue;
        case SlotOutcome::kMissing: {
          const uint32_t code = (*request_.slotCharacters)[slot];
          std::vector<uint32_t>& missing = report.missingCodes;
          if (std::find(missing.begin(), missing.end(), code) == missing.end()) missing.push_back(code);
          continue;
        }
        case SlotOutcome::kByFallback:
          report.fallbackDrawing[*reported.fallbackFace] = *reported.fallbackDrawing;
          ++report.fallbackFaces[*reported.fallbackFace];
          break;
        case SlotOutcome::kDrawn: break;
      }
      Print(messages::kGlyphDrawn);
      ++report.glyphsDrawn;
      report.drawnSlots.push_back(slot);
    }
    return true;
  }

  const GlyphTablesRequest& request_;
  const std::shared_ptr<FallbackNames> names_;
  std::vector<TableSetup> tables_;
  std::vector<SlotRun> runs_;
  std::vector<RunResult> results_;  // by run; each written by the thread that draws the run
  std::vector<uint32_t> firstSlots_;    // FirstSlotsOfCharacters of the slots' characters
  std::vector<ReportedSlot> reported_;  // by slot, of the table being reported; on the calling thread only
  size_t drawable_ = 0;  // tables before the first that cannot be drawn
  std::atomic<size_t> nextPrepared_{0};
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex doneMutex_;
  std::condition_variable doneChanged_;
  std::vector<bool> done_;
};

}  // namespace

void PrintPassText(const BuildOutput* output, const char* text) {
  // The pass's lines are GBK where they are printed; most of them are a single dot.
  const bool ascii = std::all_of(text, text + std::strlen(text), [](char c) { return (c & 0x80) == 0; });
  const std::string gbk = ascii ? std::string() : Utf8ToGbk(text);
  const char* printed = ascii ? text : gbk.c_str();
  if (output != nullptr && output->text) {
    output->text(printed);
  } else {
    std::fputs(printed, stdout);
    std::fflush(stdout);
  }
}

namespace {

// A map file the dictionary loads from: its path fits the dictionary, and it holds exactly these bytes.
bool MapFileHolds(const std::string& path, std::string_view bytes) {
  return path.size() < sizeof(HMCStringDict::FilePath) && FileHoldsExactly(path.c_str(), bytes.data(), bytes.size());
}

// The characters of the carried maps, when both map files and the image's code table are exactly the carried
// ones: those maps are loaded once a process already, and comparing the files costs far less than loading
// them again (the variant map is 4 MB of text).
bool TakeCarriedCharacters(const uint8_t* image, const std::string& codeMapPath, const std::string& variantMapPath,
                           std::vector<uint32_t>* characters) {
  const CodeMaps* carried = CodeMaps::Carried();
  const std::string_view font = CarriedData(kFontFileResource);
  if (carried == nullptr || !carried->HasVariants() || font.size() < fontfile::kFileSize ||
      std::memcmp(image + fontfile::kCodeTableOffset, font.data() + fontfile::kCodeTableOffset,
                  2 * fontfile::kCodeCount) != 0 ||
      !MapFileHolds(codeMapPath, CarriedData(kCodeMapResource)) ||
      !MapFileHolds(variantMapPath, CarriedData(kVariantMapResource))) {
    return false;
  }
  characters->assign(fontfile::kCodeCount, 0);
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) (*characters)[slot] = carried->CharacterForSlot(slot);
  return true;
}

}  // namespace

std::optional<BuildFailure> LoadSlotCharacters(const uint8_t* image, const std::string& codeMapPath,
                                               const std::string& variantMapPath, const BuildOutput* output,
                                               int kind, std::vector<uint32_t>* characters) {
  const auto injected = [&](BuildOperation operation) {
    return output != nullptr ? InjectedFailure(*output, operation, kind) : 0;
  };
  // A map that cannot be loaded fails, since drawing without it would write a font that only looks finished.
  const BuildFailure codeMapFailure{.kind = FailureKind::kMapUnloadable, .subject = codeMapPath, .isVariantMap = false};
  if (injected(BuildOperation::kPassLoadCodeMap) != 0) return codeMapFailure;
  const bool variantMapRefused = injected(BuildOperation::kPassLoadVariantMap) != 0;
  if (!variantMapRefused && TakeCarriedCharacters(image, codeMapPath, variantMapPath, characters)) return std::nullopt;
  HMCStringDict codeMap;
  HMCStringDict variantMap;
  if (codeMap.LoadFromTXTFileA(codeMapPath.c_str()) <= 0) return codeMapFailure;
  if (variantMapRefused || variantMap.LoadFromTXTFileA(variantMapPath.c_str()) <= 0)
    return BuildFailure{.kind = FailureKind::kMapUnloadable, .subject = variantMapPath, .isVariantMap = true};
  characters->assign(fontfile::kCodeCount, 0);
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    (*characters)[slot] = CharacterForSlot(image + fontfile::kCodeTableOffset, slot, codeMap, variantMap);
  }
  return std::nullopt;
}

bool DrawGlyphTables(const GlyphTablesRequest& request, TableReport* reports) {
  return TableDrawing(request).Run(reports);
}

unsigned DefaultDrawingThreads() {
#ifdef _WIN32
  // The system renders glyphs under one lock (Wine's font lock at least): a second thread only waits
  // and adds switching, and measured about 1.3 times slower than one.
  return 1;
#else
  const unsigned processors = std::thread::hardware_concurrency();
  return std::clamp(processors, 1u, static_cast<unsigned>(std::size(fontfile::kGlyphTables)));
#endif
}

bool RunGlyphTablePass(const GlyphPassRequest& request, TableReport& report) {
  report = TableReport{};
  report.kind = request.kind;
  // The checks before the maps are loaded, as the pass has always made them.
  if (fontfile::GlyphTableForKind(request.kind) == nullptr) {
    PrintPassText(request.output, messages::kBadFontKind);
    report.failure = BuildFailure{.kind = FailureKind::kBadTableKind, .table = request.kind};
    return false;
  }
  if (const uint32_t count = request.image != nullptr ? fontfile::CodeCountOf(request.image) : 0;
      count != fontfile::kCodeCount) {
    PrintPassText(request.output, messages::kBadFontFile);
    report.failure =
        BuildFailure{.kind = FailureKind::kWrongCodeCount, .subject = request.fontFilePath, .codeCount = count};
    return false;
  }
  std::vector<uint32_t> characters;
  if (std::optional<BuildFailure> failure = LoadSlotCharacters(
          request.image, request.codeMapPath, request.variantMapPath, request.output, request.kind, &characters)) {
    report.failure = std::move(failure);
    return false;
  }
  GlyphTablesRequest tables;
  tables.tables = {{request.kind, request.height, request.shift, request.contrast, request.weight}};
  tables.image = request.image;
  tables.slotCharacters = &characters;
  tables.faceName = request.faceName;
  tables.bold = request.bold;
  tables.italic = request.italic;
  tables.fallbackFace = request.fallbackFace;
  tables.fallbackMatch = request.fallbackMatch;
  tables.fontFilePath = request.fontFilePath;
  tables.output = request.output;
  return DrawGlyphTables(tables, &report);
}
