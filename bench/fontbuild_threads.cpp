// A whole font build with a chosen number of drawing threads, for timing one thread against several
// from outside (bench/fontbuild_threads.sh); the build is the command line's, with its dots sent away.
// usage: fontbuild_threads THREADS FACE DIR [FALLBACK_FACE]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fontbuild/FontBuild.h"
#include "platform/TextCodes.h"

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 5) || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: fontbuild_threads THREADS FACE DIR [FALLBACK_FACE]\n");
    return 2;
  }
  FontBuildRequest request;
  request.drawingThreads = static_cast<unsigned>(std::atoi(argv[1]));
  request.faceName = Utf8ToGbk(argv[2]);
  request.directory = argv[3];
  if (argc == 5) request.fallbackFace = Utf8ToGbk(argv[4]);
  request.output.text = [](const char*) {};
  const FontBuildReport report = BuildFont(request);
  if (!report.succeeded) {
    std::fprintf(stderr, "the build failed\n");
    return 1;
  }
  return 0;
}
