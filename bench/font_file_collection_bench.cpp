// A player's font file that is a collection of 65,535 faces (an honest one: every offset real, all to one
// shared face) against the same face as a collection of one: the build asks only for the face it uses,
// so both builds take about the same time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "FontFileFixtures.h"
#include "TempDir.h"
#include "fontbuild/FontBuild.h"
#include "platform/TextCodes.h"

namespace {

constexpr char kTestFace[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The test face under a family name no installed face has, so that the file's own face draws.
const std::vector<uint8_t>& RenamedFace() {
  static const std::vector<uint8_t> face =
      fontfixture::WithFamilyName(fontfixture::Bytes(ReadWholeFile(kTestFace)), 0, u"Velmora Bench Face");
  return face;
}

void BuildFromCollection(benchmark::State& state) {
  const auto faces = static_cast<uint32_t>(state.range(0));
  TempDir dir;
  const std::string file = dir.file("collection.ttc");
  WriteWholeFile(file, fontfixture::Text(fontfixture::HonestCollection(RenamedFace(), 0, faces)));
  FontBuildRequest request;
  request.directory = dir.path();
  request.fontFile = file;
  request.faceIndex = static_cast<int>(faces - 1);
  request.output.text = [](const char*) {};
  for (auto _ : state) {
    const FontBuildReport report = BuildFont(request);
    if (!report.succeeded) state.SkipWithError("the build failed");
  }
  state.counters["faces"] = faces;
}
BENCHMARK(BuildFromCollection)->Arg(1)->Arg(65535)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
