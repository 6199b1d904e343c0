#include "cli/BuildCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/PreviewImage.h"
#include "cli/PreviewSheet.h"
#include "cli/Progress.h"
#include "cli/StopSignals.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "platform/GlyphSources.h"
#include "platform/Paths.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/FileAccess.h"
#include "util/FileReplace.h"
#include "util/MakeDirectories.h"
#include "util/VisibleText.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace {

constexpr size_t kPreviewGlyphs = 16;
constexpr char kProgram[] = "velmora-fontbuild";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, VisibleText(message).c_str(), kProgram);
  return kExitUsage;
}

// Messages carry names and paths from outside: they are shown, never acted on by the terminal.
void PrintError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, VisibleText(message).c_str());
}

// What a script reading our standard output relies on: a failed write there is a failed run.
int FinishOutput(int exitCode) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (exitCode == kExitBuilt) PrintError("could not write to standard output");
    return exitCode == kExitBuilt ? kExitBuildFailed : exitCode;
  }
  return exitCode;
}

std::string CurrentDirectory() {
  const DWORD size = GetCurrentDirectoryA(0, nullptr);
  std::string buffer(size, '\0');
  const DWORD length = size > 0 ? GetCurrentDirectoryA(size, buffer.data()) : 0;
  return length > 0 && length < size ? buffer.substr(0, length) : std::string();
}

// Whether two paths name one file: the same spelling once resolved, or the same existing file.
bool SamePlace(const std::string& a, const std::string& b) {
  std::error_code error;
  const auto resolvedA = std::filesystem::weakly_canonical(std::filesystem::absolute(FileSystemPath(a), error), error);
  const auto resolvedB = std::filesystem::weakly_canonical(std::filesystem::absolute(FileSystemPath(b), error), error);
  return resolvedA == resolvedB || IsSameFile(a.c_str(), b.c_str());
}

std::string CharacterList(const std::vector<uint32_t>& codes) {
  std::string characters;
  for (uint32_t code : codes) {
    const std::string gbk = code < 0x100 ? std::string(1, static_cast<char>(code))
                                         : std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    characters += ' ';
    characters += GbkToUtf8(gbk);
  }
  return characters;
}

const char* StyleName(const CommandLine& options) {
  if (options.bold && options.italic) return "bold italic";
  return options.bold ? "bold" : options.italic ? "italic" : "regular";
}

// What the face check found: a vertical face taken as its horizontal one, the style, and the characters
// the face lacks with the face that supplied them.
void PrintFaceLines(const FontBuildReport& report, const CommandLine& options) {
  if (!report.faceCheck) return;
  const FaceCheck& check = *report.faceCheck;
  if (check.wasVertical) {
    std::printf("Note: %s is a face turned for vertical text; the font is drawn with %s upright\n",
                VisibleText(options.face).c_str(), VisibleText(GbkToUtf8(check.face)).c_str());
  }
  if (options.bold || options.italic) {
    std::printf("Style: %s\n", StyleName(options));
  }
  if (check.lacking.empty()) return;
  std::printf("%s lacks %zu of the %u characters the game uses; they are drawn with %s%s\n", VisibleText(check.family).c_str(),
              check.lacking.size(), check.characters,
              check.fallbackFamily.empty() ? "other faces" : VisibleText(check.fallbackFamily).c_str(),
              options.verbose ? ":" : " (--verbose lists them)");
  if (options.verbose) std::printf("%s\n", VisibleText(CharacterList(check.lacking)).c_str() + 1);
}

// How a table was drawn, when the player changed it: " drawn at 22 px, 1 px down".
std::string TableAdjustment(const CommandLine& options, int table) {
  std::string words;
  if (options.tables[table].height != 0) words += ", drawn at " + std::to_string(options.tables[table].height) + " px";
  if (const int shift = options.tables[table].shift; shift != 0) {
    words += ", " + std::to_string(shift < 0 ? -shift : shift) + " px " + (shift > 0 ? "down" : "up");
  }
  return words;
}

void PrintReport(const FontBuildReport& report, const CommandLine& options, double seconds) {
  const std::string& face = report.fontFileFace.empty() ? options.face : report.fontFileFace;
  std::printf("Face: %s", VisibleText(face).c_str());
  if (!options.fontFile.empty()) {
    std::printf(", face %d of %s", options.faceIndex, VisibleText(PathForDisplay(options.fontFile.c_str())).c_str());
  }
  if (!report.tables[0].matchedFace.empty()) std::printf(" (drawn with %s)", VisibleText(report.tables[0].matchedFace).c_str());
  std::printf("\n");
  if (report.installedFaceWon) {
    std::printf("Note: an installed face named %s drew instead of the file's own; uninstall it to use the file\n",
                VisibleText(face).c_str());
  }
  PrintFaceLines(report, options);
  std::set<uint32_t> missing;
  for (int i = 0; i < 3; ++i) {
    const TableReport& table = report.tables[i];
    uint32_t fromFallback = 0;
    std::string faces;
    for (const auto& [name, count] : table.fallbackFaces) {
      fromFallback += count;
      faces += (faces.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    std::printf("Table %d (%u px%s): %u glyphs drawn", table.kind, fontfile::kGlyphTables[i].cellPixels,
                TableAdjustment(options, i).c_str(), table.glyphsDrawn);
    if (fromFallback != 0) std::printf(", %u from fallback faces (%s)", fromFallback, VisibleText(faces).c_str());
    std::printf("\n");
    missing.insert(table.missingCodes.begin(), table.missingCodes.end());
  }
  if (!missing.empty()) {
    std::printf("No installed face has %zu characters; their cells keep the original glyphs:%s\n", missing.size(),
                VisibleText(CharacterList({missing.begin(), missing.end()})).c_str());
  }
  if (report.originalKept) {
    std::printf("Original kept: %s (--restore puts it back)\n",
                VisibleText(PathForDisplay(OriginalFilePathIn(options.installDir.empty() ? options.directory
                                                                                        : options.installDir)
                                               .c_str()))
                    .c_str());
  }
  if (!report.startedFrom.empty()) std::printf("Started from: %s\n", VisibleText(PathForDisplay(report.startedFrom.c_str())).c_str());
  std::printf("Time: %.1f s\n", seconds);
  std::printf("Font file: %s\n", VisibleText(PathForDisplay(report.fontFilePath.c_str())).c_str());
}

// A whole file's bytes, or why not.
std::string ReadAll(const std::string& path, std::vector<uint8_t>* bytes) {
  const int32_t size = ReadFileBytes(path.c_str(), nullptr, 0, 0);
  if (size == -1) return "cannot read " + PathForDisplay(path.c_str()) + ": " + SystemErrorWords(GetLastError());
  bytes->assign(static_cast<uint32_t>(size), 0);
  if (ReadFileBytes(path.c_str(), bytes->data(), 0, bytes->size()) != size) {
    return "cannot read " + PathForDisplay(path.c_str()) + ": " + SystemErrorWords(GetLastError());
  }
  return {};
}

// The carried maps over a font file's code table; null when the program carries none.
std::unique_ptr<const CodeMaps> LoadCodeMaps(const std::vector<uint8_t>& file) {
  return CodeMaps::Load(file, std::string(CarriedData(kCodeMapResource)),
                        std::string(CarriedData(kVariantMapResource)));
}

// The sample's characters located in file; the ones no cell holds are listed on standard output.
std::vector<SampleCell> Sample(const CommandLine& options, const std::vector<uint8_t>& file) {
  if (options.sample.empty()) return {};
  // Character by character: one GBK cannot write stands as a byte no cell holds.
  std::string gbk;
  std::vector<std::string> characters;
  for (size_t at = 0; at < options.sample.size();) {
    size_t next = at + 1;
    while (next < options.sample.size() && (static_cast<uint8_t>(options.sample[next]) & 0xC0) == 0x80) ++next;
    const std::string character = options.sample.substr(at, next - at);
    const std::string converted = Utf8ToGbk(character);
    gbk += GbkToUtf8(converted) == character ? converted : std::string(1, '\x7F');
    characters.push_back(character);
    at = next;
  }
  const std::unique_ptr<const CodeMaps> maps = LoadCodeMaps(file);
  std::vector<SampleCell> cells = LocateSample(maps.get(), gbk);
  std::string missing;
  for (size_t i = 0; i < cells.size() && i < characters.size(); ++i) {
    if (cells[i].kind == SampleCell::Kind::kMissing) missing += " " + characters[i];
  }
  if (!missing.empty() && !options.quiet) std::printf("No cell holds these characters of the sample:%s\n", VisibleText(missing).c_str());
  return cells;
}

// The face, the style and the sizes a table was drawn with, for its label.
std::string TableLabel(const CommandLine& options, const std::string& face, int table) {
  return face + ", " + StyleName(options) + ", " + std::to_string(fontfile::kGlyphTables[table].cellPixels) + " px" +
         TableAdjustment(options, table) + ": before, after";
}

std::string WriteSheet(const PreviewSheet& sheet, const std::string& pngPath) {
  std::vector<uint8_t> png;
  if (const std::string error = EncodePreviewSheet(sheet, &png); !error.empty()) return error;
  DWORD systemError = 0;
  if (!ReplaceFileWith(pngPath, png.data(), static_cast<uint32_t>(png.size()), &systemError)) {
    return "cannot write " + PathForDisplay(pngPath.c_str()) + ": " + SystemErrorWords(systemError);
  }
  return {};
}

// A picture of the built file's cells under the base's, written whole or not at all.
std::string WritePreview(const FontBuildReport& report, const CommandLine& options, const std::vector<uint8_t>& base) {
  std::vector<uint8_t> file;
  if (std::string error = ReadAll(report.fontFilePath, &file); !error.empty()) return error;
  PreviewSheet sheet;
  sheet.before = &base;
  sheet.after = &file;
  sheet.slots = PickPreviewSlots(report.tables[2].drawnSlots, kPreviewGlyphs);
  const std::string face = report.fontFileFace.empty() ? options.face : report.fontFileFace;
  for (int i = 0; i < 3; ++i) sheet.labels[i] = Utf8ToGbk(TableLabel(options, face, i));
  sheet.sample = Sample(options, file);
  sheet.labelFace = Utf8ToGbk(face);
  // A font file's face is added again while the labels are drawn in it.
  const bool added = !options.fontFile.empty() && AddFontFileFace(options.fontFile.c_str(), options.faceIndex) > 0;
  std::string error = WriteSheet(sheet, options.previewPng);
  if (added) RemoveFontFileFace(options.fontFile.c_str(), options.faceIndex);
  return error;
}

// The base a build starts from, read before the build replaces anything: the picture's "before".
std::string ReadBase(const CommandLine& options, const std::string& directory, std::vector<uint8_t>* base) {
  std::string path = options.baseFontFile;
  if (path.empty() && !options.installDir.empty()) {
    const std::string original = OriginalFilePathIn(directory);
    path = KindOfPath(original.c_str()) == PathKind::kMissing ? FontFilePathIn(directory) : original;
  }
  if (path.empty() || CheckGameFontFile(path).has_value()) {
    const std::string_view carried = CarriedData(kFontFileResource);
    base->assign(carried.begin(), carried.end());
    return {};
  }
  return ReadAll(path, base);
}

// --inspect: the picture of any game font file; nothing is built.
int Inspect(const CommandLine& options) {
  if (SamePlace(options.previewPng, options.inspectFile)) {
    return UsageError("--preview must not name the --inspect file, which is only read");
  }
  if (const std::optional<BuildFailure> failure = CheckGameFontFile(options.inspectFile)) {
    return UsageError(DescribeFailure(*failure));
  }
  std::vector<uint8_t> file;
  if (const std::string error = ReadAll(options.inspectFile, &file); !error.empty()) {
    PrintError(error);
    return kExitBuildFailed;
  }
  PreviewSheet sheet;
  sheet.after = &file;
  if (const std::unique_ptr<const CodeMaps> maps = LoadCodeMaps(file)) {
    sheet.slots = PickPreviewSlots(maps->MappedSlots(), kPreviewGlyphs);
  }
  const std::u8string fileName = FileSystemPath(options.inspectFile).filename().u8string();
  const std::string name(fileName.begin(), fileName.end());
  for (int i = 0; i < 3; ++i) {
    sheet.labels[i] = Utf8ToGbk(name + ", " + std::to_string(fontfile::kGlyphTables[i].cellPixels) + " px");
  }
  sheet.sample = Sample(options, file);
  if (const std::string error = WriteSheet(sheet, options.previewPng); !error.empty()) {
    PrintError(error);
    return kExitBuildFailed;
  }
  if (!options.quiet) std::printf("Preview: %s\n", VisibleText(options.previewPng).c_str());
  return kExitBuilt;
}

int ListFaces() {
  const std::vector<std::string> faces = ChineseFaces();
  for (const std::string& face : faces) std::printf("%s\n", VisibleText(face).c_str());
  if (faces.empty()) PrintError("no installed face covers Simplified Chinese");
  return kExitBuilt;
}

// The options that name files, checked before anything is built: a usage error, or empty.
std::string CheckFileOptions(const CommandLine& options, const std::string& fontFilePath) {
  if (options.previewPng.empty()) return {};
  const std::string& preview = options.previewPng;
  if (SamePlace(preview, fontFilePath)) return "--preview must not name the font file the build writes";
  if (!options.installDir.empty() && SamePlace(preview, OriginalFilePathIn(options.installDir))) {
    return "--preview must not name the kept original";
  }
  if (!options.baseFontFile.empty() && SamePlace(preview, options.baseFontFile)) {
    return "--preview must not name the --base file, which is only read";
  }
  const PathKind kind = KindOfPath(preview.c_str());
  if (kind == PathKind::kDirectory || kind == PathKind::kOther) return "--preview " + preview + " is not a regular file";
  return {};
}

bool IsRefusedFace(const FontBuildReport& report) {
  return !report.failures.empty() && (report.failures[0].kind == FailureKind::kFaceNotInstalled ||
                                      report.failures[0].kind == FailureKind::kFaceWithoutChinese);
}

// A face the build would not take is wrong usage: say why, and what would do.
int RefuseFace(const FontBuildReport& report) {
  const BuildFailure& failure = report.failures[0];
  std::string message = DescribeFailure(failure);
  if (failure.kind == FailureKind::kFaceWithoutChinese) {
    message += "; --list-faces shows the faces that have them";
  }
  return UsageError(message);
}

int Build(const CommandLine& options, bool stdoutIsTerminal) {
  std::optional<std::string> face = FaceNameForBuild(options.face);
  if (!options.fontFile.empty()) {
    // A file that is no usable font is the caller's mistake, found before anything is built.
    FontFileFace fileFace;
    if (const auto failure = ReadFontFileFace(options.fontFile, options.faceIndex, &fileFace)) {
      return UsageError(DescribeFailure(*failure));
    }
    face = fileFace.familyGbk;
  }
  if (!face) return UsageError("the face name must be 2 to 255 bytes in GBK, with characters GBK can write");

  const std::string directory = !options.installDir.empty() ? options.installDir
                                : options.directory.empty()  ? CurrentDirectory()
                                                             : options.directory;
  if (directory.empty()) return UsageError("the current directory cannot be found");
  if (!options.installDir.empty()) {
    // The game's folder is never made: a folder that is not there is a mistyped one.
    if (KindOfTarget(directory.c_str()) != PathKind::kDirectory) {
      return UsageError("--install " + directory + " is not a folder");
    }
  } else if (!MakeDirectories(directory)) {
    return UsageError("'" + directory +
                      "' is not a directory and cannot be made one: " + SystemErrorWords(GetLastError()));
  }

  std::optional<std::string> fallback;
  if (!options.fallbackFace.empty() && !(fallback = FaceNameForBuild(options.fallbackFace))) {
    return UsageError("the --fallback face name must be 2 to 255 bytes in GBK, with characters GBK can write");
  }

  FontBuildRequest request;
  request.faceName = *face;
  request.bold = options.bold;
  request.italic = options.italic;
  request.fallbackFace = fallback.value_or(std::string());
  request.directory = directory;
  request.baseFontFile = options.baseFontFile;
  if (!options.installDir.empty()) request.original = FontBuildRequest::Original::kRequire;
  request.fontFile = options.fontFile;
  request.faceIndex = options.faceIndex;
  request.tables = options.tables;
  SetOutputMode(request.output, options.quiet ? OutputMode::kQuiet
                                : stdoutIsTerminal ? OutputMode::kProgressBar
                                                   : OutputMode::kPassThrough);
  request.output.stopRequested = [] { return StopSignal() != 0; };
  if (const std::string error = CheckFileOptions(options, FontFilePathIn(directory)); !error.empty()) {
    return UsageError(error);
  }

  std::vector<uint8_t> base;
  if (!options.previewPng.empty()) {
    if (const std::string error = ReadBase(options, directory, &base); !error.empty()) return UsageError(error);
  }

  CatchStopSignals();
  const auto start = std::chrono::steady_clock::now();
  const FontBuildReport report = BuildFont(request);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (!report.succeeded && IsRefusedFace(report)) return RefuseFace(report);
  if (!report.succeeded) {
    if (!options.quiet && !stdoutIsTerminal) std::printf("\n");  // after the pass's dots
    for (const BuildFailure& failure : report.failures) PrintError(DescribeFailure(failure));
    PrintError(PathForDisplay(report.fontFilePath.c_str()) + " was left as it was");
    if (StopSignal() != 0) return 128 + StopSignal();
    return kExitBuildFailed;
  }
  if (!options.quiet) PrintReport(report, options, seconds);
  if (!options.previewPng.empty()) {
    const std::string error = WritePreview(report, options, base);
    if (!error.empty()) {
      PrintError("the font was built, but the preview failed: " + error);
      return kExitBuildFailed;
    }
    if (!options.quiet) std::printf("Preview: %s\n", VisibleText(options.previewPng).c_str());
  }
  return kExitBuilt;
}

}  // namespace

// Puts the game folder's original back.
int Restore(const CommandLine& options) {
  if (KindOfTarget(options.restoreDir.c_str()) != PathKind::kDirectory) {
    return UsageError("--restore " + options.restoreDir + " is not a folder");
  }
  if (const std::optional<BuildFailure> failure = RestoreOriginal(options.restoreDir)) {
    PrintError(DescribeFailure(*failure));
    PrintError(PathForDisplay(FontFilePathIn(options.restoreDir).c_str()) + " was left as it was");
    return kExitBuildFailed;
  }
  if (!options.quiet) {
    std::printf("Restored: %s from %s\n", VisibleText(PathForDisplay(FontFilePathIn(options.restoreDir).c_str())).c_str(),
                VisibleText(PathForDisplay(OriginalFilePathIn(options.restoreDir).c_str())).c_str());
  }
  return kExitBuilt;
}

int RunBuildCommand(const CommandLine& options, bool stdoutIsTerminal) {
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return FinishOutput(kExitBuilt);
  }
  if (options.version) {
    std::printf("%s %s\n", kProgram, VELMORA_VERSION);
    return FinishOutput(kExitBuilt);
  }
  if (options.listFaces) return FinishOutput(ListFaces());
  if (!options.restoreDir.empty()) return FinishOutput(Restore(options));
  if (!options.inspectFile.empty()) return FinishOutput(Inspect(options));
  return FinishOutput(Build(options, stdoutIsTerminal));
}
