// The face gallery's figures: 30 faces × a 20-character sample in the 24-px table, on the machine's
// cores, timed from the request to the first screen (rows 0 to 7 drawn) and to the last row. The face
// list is read first (a window has it before the gallery opens), and one untimed round puts the fonts'
// files in the system's cache. Prints the median and the spread of the rounds.
// usage: face_gallery_bench [ROUNDS] [THREADS]
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "fontbuild/FaceCheck.h"
#include "fontbuild/FaceGallery.h"
#include "platform/TextCodes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFaces = 30;
constexpr size_t kFirstScreen = 8;

struct Round {
  double firstScreenMs = 0;
  double allRowsMs = 0;
};

Round Time(const std::vector<GalleryFace>& faces, const GalleryRequest& request, unsigned threads) {
  std::mutex mutex;
  std::condition_variable changed;
  size_t firstScreen = 0;
  const Clock::time_point start = Clock::now();
  Round round;
  FaceGallery gallery(faces, request, threads, [&](size_t row) {
    if (row >= kFirstScreen) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (++firstScreen == kFirstScreen) {
      round.firstScreenMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    changed.notify_all();
  });
  gallery.Prioritize(0, kFirstScreen);
  gallery.WaitAll();
  round.allRowsMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return round;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 0;
  const std::vector<std::string> installed = ChineseFaces();
  if (installed.empty()) {
    std::fprintf(stderr, "no Chinese face is installed\n");
    return 1;
  }
  // As many rows as the figure asks, the installed faces over again when there are fewer.
  std::vector<GalleryFace> faces;
  for (size_t i = 0; faces.size() < kFaces; ++i) faces.push_back({installed[i % installed.size()], {}, 0});
  GalleryRequest request;
  request.sampleGbk = Utf8ToGbk("古今英雄现在穿越时空汇聚一堂为夺取天下的新战");  // 20 characters
  request.table = 1;
  request = WithMaps(request);

  Time(faces, request, threads);  // the fonts' files into the cache
  std::vector<double> first, all;
  for (int i = 0; i < rounds; ++i) {
    const Round round = Time(faces, request, threads);
    first.push_back(round.firstScreenMs);
    all.push_back(round.allRowsMs);
  }
  std::printf("%zu faces (%zu installed), 20 characters, 24 px, %s threads, %d rounds\n", faces.size(),
              installed.size(), threads == 0 ? "default" : std::to_string(threads).c_str(), rounds);
  std::printf("first screen (%zu rows): median %.1f ms (%.1f to %.1f); target 100 ms\n", kFirstScreen, Median(first),
              *std::min_element(first.begin(), first.end()), *std::max_element(first.begin(), first.end()));
  std::printf("all rows: median %.1f ms (%.1f to %.1f); target 300 ms\n", Median(all),
              *std::min_element(all.begin(), all.end()), *std::max_element(all.begin(), all.end()));
  return 0;
}
