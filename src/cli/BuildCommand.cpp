#include "cli/BuildCommand.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/PreviewImage.h"
#include "cli/Progress.h"
#include "fontbuild/FontBuild.h"
#include "platform/GlyphSources.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"
#include "util/Gbk.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace {

constexpr size_t kPreviewGlyphs = 16;
const int kTableHeights[3] = {20, 24, 64};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "velmora-fontbuild: %s\nTry 'velmora-fontbuild --help'.\n", message.c_str());
  return kExitUsage;
}

// The output directory, made when missing (as `mkdir -p` would).
bool EnsureDirectory(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

std::string CurrentDirectory() {
  char buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

void PrintReport(const FontBuildReport& report, const std::string& face, double seconds) {
  std::printf("Face: %s", face.c_str());
  if (!report.tables[0].matchedFace.empty()) std::printf(" (drawn with %s)", report.tables[0].matchedFace.c_str());
  std::printf("\n");
  std::set<uint32_t> missing;
  for (int i = 0; i < 3; ++i) {
    const TableReport& table = report.tables[i];
    uint32_t fromFallback = 0;
    std::string faces;
    for (const auto& [name, count] : table.fallbackFaces) {
      fromFallback += count;
      faces += (faces.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    std::printf("Table %d (%d px): %u glyphs drawn", i + 1, kTableHeights[i], table.glyphsDrawn);
    if (fromFallback != 0) std::printf(", %u from fallback faces (%s)", fromFallback, faces.c_str());
    std::printf("%s\n", table.written ? "" : ", not written");
    missing.insert(table.missingCodes.begin(), table.missingCodes.end());
  }
  if (!missing.empty()) {
    std::string characters;
    for (uint32_t code : missing) {
      const std::string gbk{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      characters += " " + GbkToUtf8(gbk);
    }
    std::printf("No installed face has %zu characters; their cells keep the original glyphs:%s\n", missing.size(),
                characters.c_str());
  }
  std::printf("Time: %.1f s\n", seconds);
  std::printf("Font file: %s\n", report.fontFilePath.c_str());
}

std::string WritePreview(const FontBuildReport& report, const std::string& pngPath) {
  char fontPath[MAX_PATH];
  if (!BuildFilePath(fontPath, "F_FONTJ.vlm")) return "cannot find the built font file";
  const int32_t size = ReadFileBytes(fontPath, nullptr, 0, 0);
  if (size == -1) return "cannot read the built font file";
  std::vector<uint8_t> file(static_cast<uint32_t>(size));
  if (ReadFileBytes(fontPath, file.data(), 0, file.size()) != size) {
    return "cannot read the built font file";
  }
  return WriteGlyphPreview(file, PickPreviewSlots(report.tables[2].drawnSlots, kPreviewGlyphs), pngPath);
}

int ListFaces() {
  const std::vector<std::string> faces = ListChineseFaces();
  for (const std::string& face : faces) std::printf("%s\n", face.c_str());
  if (faces.empty()) std::fprintf(stderr, "velmora-fontbuild: no installed face covers Simplified Chinese\n");
  return kExitBuilt;
}

}  // namespace

int RunBuildCommand(const CommandLine& options, bool stdoutIsTerminal) {
  if (options.help) {
    std::fputs(kUsage, stdout);
    return kExitBuilt;
  }
  if (options.version) {
    std::printf("velmora-fontbuild %s\n", VELMORA_VERSION);
    return kExitBuilt;
  }
  if (options.listFaces) return ListFaces();

  const std::string faceGbk = Utf8ToGbk(options.face);
  if (GbkToUtf8(faceGbk) != options.face) return UsageError("the face name holds characters GBK cannot write");
  if (faceGbk.size() >= sizeof BuildSettings.FaceName) return UsageError("the face name is too long");
  if (faceGbk.size() < 2) return UsageError("the face name is too short");

  const std::string directory = options.directory.empty() ? CurrentDirectory() : options.directory;
  if (!EnsureDirectory(directory)) return UsageError("'" + directory + "' is not a directory and cannot be made one");
  if (!SetBuildDirectory(directory.c_str())) return UsageError("the directory path is too long");

  std::memset(BuildSettings.FaceName, 0, sizeof BuildSettings.FaceName);
  std::memcpy(BuildSettings.FaceName, faceGbk.data(), faceGbk.size());

  InstallBuildOutput(options.quiet ? OutputMode::kQuiet
                                   : stdoutIsTerminal ? OutputMode::kProgressBar : OutputMode::kPassThrough);
  FontBuildOptions buildOptions;
  if (!options.baseFontFile.empty()) buildOptions.baseFontFile = options.baseFontFile.c_str();

  const auto start = std::chrono::steady_clock::now();
  FontBuildReport report;
  const bool built = BuildPersonalFont(&report, buildOptions);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (!built) {
    for (const std::string& failure : report.failures) std::fprintf(stderr, "velmora-fontbuild: %s\n", failure.c_str());
    return kExitBuildFailed;
  }
  if (!options.quiet) PrintReport(report, options.face, seconds);
  if (!options.previewPng.empty()) {
    const std::string error = WritePreview(report, options.previewPng);
    if (!error.empty()) {
      std::fprintf(stderr, "velmora-fontbuild: preview: %s\n", error.c_str());
      return kExitBuildFailed;
    }
    if (!options.quiet) std::printf("Preview: %s\n", options.previewPng.c_str());
  }
  return kExitBuilt;
}
