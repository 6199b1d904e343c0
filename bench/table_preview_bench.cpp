// The adjustment window's redraw: a 40-character sample set in all three glyph tables, before (cells of
// the carried game font file) and after (drawn anew with a size and a shift), as one change of a spin box
// or the sample asks for. The window aims to show a change within 50 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/TablePreview.h"
#include "platform/TextCodes.h"

namespace {

// 40 characters of the game's kind: the three preview lines and a few more.
const std::string& Sample() {
  static const std::string sample =
      Utf8ToGbk("古今英雄现在穿越时空汇聚一堂。为夺取天下的新战争，已经拉开了帷幕……天下英雄谁敌");
  return sample;
}

void RedrawAllTables(const std::vector<uint8_t>& before, const SlotFinder& slots, const PreviewFace& face,
                     const TableOptionsList& tables) {
  constexpr uint32_t kCellsPerLine[3] = {14, 11, 13};  // the window's line widths at ×3, ×3 and ×1
  for (int table = 0; table < 3; ++table) {
    for (const std::string& line : WrapGbk(Sample(), kCellsPerLine[table])) {
      benchmark::DoNotOptimize(ReadTableLine(before, slots, line, table));
      benchmark::DoNotOptimize(DrawTableLine(slots, line, table, face, tables[table]));
    }
  }
}

void BM_RedrawAllThreeTables(benchmark::State& state) {
  const std::vector<uint8_t> before = BeforeFontFile("");
  const SlotFinder slots(before);
  PreviewFace face;
  face.faceGbk = "WenQuanYi Micro Hei";
  face.bold = state.range(0) != 0;
  TableOptionsList tables = {{{22, 1}, {0, 0}, {60, -2}}};
  int step = 0;
  for (auto _ : state) {
    tables[0].height = 21 + (step++ % 3);  // each redraw a new size, as a spin box gives
    RedrawAllTables(before, slots, face, tables);
  }
  state.SetLabel(std::to_string(Sample().size() / 2) + " characters, 3 tables, before and after");
}
BENCHMARK(BM_RedrawAllThreeTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Loading the maps once when the window opens.
void BM_SlotFinder(benchmark::State& state) {
  const std::vector<uint8_t> before = BeforeFontFile("");
  for (auto _ : state) benchmark::DoNotOptimize(SlotFinder(before));
}
BENCHMARK(BM_SlotFinder)->Unit(benchmark::kMillisecond);

}  // namespace
