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

#include "cli/CliMessages.h"
#include "cli/PreviewImage.h"
#include "cli/PreviewSheet.h"
#include "cli/Printing.h"
#include "cli/Progress.h"
#include "cli/StopSignals.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/GameSearch.h"
#include "platform/GameSearchPlaces.h"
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
  PrintUsageError(message);
  return kExitUsage;
}

// A failure in the command line's language; the reason behind a system error likewise.
std::string Describe(const BuildFailure& failure) {
  return DescribeFailureIn(failure, CliWording());
}
std::string SystemReason(uint32_t code) {
  return CliWording() == Wording::kChinese ? SystemErrorWordsChinese(code) : SystemErrorWords(code);
}
std::string Shown(const std::string& path) {
  return VisibleText(PathForDisplay(path.c_str()));
}

// What a script reading our standard output relies on: a failed write there is a failed run.
int FinishOutput(int exitCode) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (exitCode == kExitBuilt) PrintError(Text(Message::kStdoutFailed));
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
  const auto resolvedA =
      std::filesystem::weakly_canonical(std::filesystem::absolute(FileSystemPath(a), error), error);
  const auto resolvedB =
      std::filesystem::weakly_canonical(std::filesystem::absolute(FileSystemPath(b), error), error);
  return resolvedA == resolvedB || IsSameFile(a.c_str(), b.c_str());
}

std::string CharacterList(const std::vector<uint32_t>& codes) {
  std::string characters;
  for (uint32_t code : codes) {
    const std::string gbk = code < 0x100
                                ? std::string(1, static_cast<char>(code))
                                : std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    characters += ' ';
    characters += GbkToUtf8(gbk);
  }
  return characters;
}

Message StyleName(const CommandLine& options) {
  if (options.bold && options.italic) return Message::kStyleBoldItalic;
  return options.bold ? Message::kStyleBold : options.italic ? Message::kStyleItalic : Message::kStyleRegular;
}

// What the face check found: a vertical face taken as its horizontal one, the style, and the characters
// the face lacks with the face that supplied them.
void PrintFaceLines(const FontBuildReport& report, const CommandLine& options) {
  if (!report.faceCheck) return;
  const FaceCheck& check = *report.faceCheck;
  if (check.wasVertical) {
    PrintLine(Text(Message::kVerticalFace,
                   {{"face", VisibleText(options.face)}, {"upright", VisibleText(GbkToUtf8(check.face))}}));
  }
  if (options.bold || options.italic)
    PrintLine(Text(Message::kReportStyle, {{"style", Text(StyleName(options))}}));
  if (check.lacking.empty()) return;
  const std::string supplier =
      check.fallbackFamily.empty()
          ? Text(Message::kOtherFaces)
          : Text(Message::kSupplierFace, {{"face", VisibleText(check.fallbackFamily)}});
  PrintLine(Text(Message::kFaceLacks, {{"face", VisibleText(check.family)},
                                       {"count", std::to_string(check.lacking.size())},
                                       {"total", std::to_string(check.characters)},
                                       {"supplier", supplier}}) +
            Text(options.verbose ? Message::kListFollows : Message::kVerboseListsThem));
  if (options.verbose) PrintLine(VisibleText(CharacterList(check.lacking)).substr(1));
}

// How a table was drawn, when the player changed it: ", drawn at 22 px, 1 px down".
std::string TableAdjustment(Wording wording, const CommandLine& options, int table) {
  std::string words;
  if (const int height = options.tables[table].height; height != 0) {
    words += TextIn(wording, Message::kDrawnAtSize, {{"pixels", std::to_string(height)}});
  }
  if (const int shift = options.tables[table].shift; shift != 0) {
    words += TextIn(wording, shift > 0 ? Message::kShiftedDown : Message::kShiftedUp,
                    {{"pixels", std::to_string(shift < 0 ? -shift : shift)}});
  }
  return words;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

void PrintReport(const FontBuildReport& report, const CommandLine& options, double seconds) {
  const std::string& face = report.fontFileFace.empty() ? options.face : report.fontFileFace;
  std::string faceLine = Text(Message::kReportFace, {{"face", VisibleText(face)}});
  if (!options.fontFile.empty()) {
    faceLine += Text(Message::kReportFaceOfFile,
                     {{"index", std::to_string(options.faceIndex)}, {"file", Shown(options.fontFile)}});
  }
  if (!report.tables[0].matchedFace.empty()) {
    faceLine += Text(Message::kReportDrawnWith, {{"face", VisibleText(report.tables[0].matchedFace)}});
  }
  PrintLine(faceLine);
  if (report.installedFaceWon) PrintLine(Text(Message::kInstalledFaceWon, {{"face", VisibleText(face)}}));
  PrintFaceLines(report, options);
  std::set<uint32_t> missing;
  for (int i = 0; i < 3; ++i) {
    const TableReport& table = report.tables[i];
    uint32_t fromFallback = 0;
    std::string faces;
    for (const auto& [name, count] : table.fallbackFaces) {
      fromFallback += count;
      faces += (faces.empty() ? "" : Text(Message::kListSeparator)) +
               Text(Message::kFaceCount, {{"face", name}, {"count", std::to_string(count)}});
    }
    std::string line =
        Text(Message::kReportTable, {{"kind", std::to_string(table.kind)},
                                     {"pixels", std::to_string(fontfile::kGlyphTables[i].cellPixels)},
                                     {"adjustment", TableAdjustment(CliWording(), options, i)},
                                     {"count", std::to_string(table.glyphsDrawn)}});
    if (fromFallback != 0) {
      line += Text(Message::kFromFallback,
                   {{"count", std::to_string(fromFallback)}, {"faces", VisibleText(faces)}});
    }
    PrintLine(line);
    missing.insert(table.missingCodes.begin(), table.missingCodes.end());
  }
  if (!missing.empty()) {
    PrintLine(Text(Message::kNoFaceHas,
                   {{"count", std::to_string(missing.size())},
                    {"characters", VisibleText(CharacterList({missing.begin(), missing.end()}))}}));
  }
  if (report.originalKept) {
    const std::string& folder = options.installDir.empty() ? options.directory : options.installDir;
    PrintLine(Text(Message::kOriginalKept, {{"path", Shown(OriginalFilePathIn(folder))}}));
  }
  if (!report.startedFrom.empty())
    PrintLine(Text(Message::kStartedFrom, {{"path", Shown(report.startedFrom)}}));
  PrintLine(Text(Message::kTime, {{"seconds", Seconds(seconds)}}));
  PrintLine(Text(Message::kFontFile, {{"path", Shown(report.fontFilePath)}}));
}

std::string CannotRead(const std::string& path) {
  return Text(Message::kCannotRead,
              {{"path", PathForDisplay(path.c_str())}, {"reason", SystemReason(GetLastError())}});
}

// A whole file's bytes, or why not.
std::string ReadAll(const std::string& path, std::vector<uint8_t>* bytes) {
  const int32_t size = ReadFileBytes(path.c_str(), nullptr, 0, 0);
  if (size == -1) return CannotRead(path);
  bytes->assign(static_cast<uint32_t>(size), 0);
  if (ReadFileBytes(path.c_str(), bytes->data(), 0, bytes->size()) != size) return CannotRead(path);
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
    while (next < options.sample.size() && (static_cast<uint8_t>(options.sample[next]) & 0xC0) == 0x80)
      ++next;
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
  if (!missing.empty() && !options.quiet)
    PrintLine(Text(Message::kSampleMissing, {{"characters", VisibleText(missing)}}));
  return cells;
}

// The face, the style and the sizes a table was drawn with, for its label. The picture's labels stay
// English: an inspection's labels are drawn in the system's default face, which may have no Chinese.
std::string TableLabel(const CommandLine& options, const std::string& face, int table) {
  return face + ", " + TextIn(Wording::kEnglish, StyleName(options)) + ", " +
         std::to_string(fontfile::kGlyphTables[table].cellPixels) + " px" +
         TableAdjustment(Wording::kEnglish, options, table) + ": before, after";
}

std::string WriteSheet(const PreviewSheet& sheet, const std::string& pngPath) {
  std::vector<uint8_t> png;
  if (const std::string error = EncodePreviewSheet(sheet, &png); !error.empty()) return error;
  DWORD systemError = 0;
  if (!ReplaceFileWith(pngPath, png.data(), static_cast<uint32_t>(png.size()), &systemError)) {
    return Text(Message::kCannotWrite,
                {{"path", PathForDisplay(pngPath.c_str())}, {"reason", SystemReason(systemError)}});
  }
  return {};
}

// A picture of the built file's cells under the base's, written whole or not at all.
std::string WritePreview(const FontBuildReport& report, const CommandLine& options,
                         const std::vector<uint8_t>& base) {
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
  const bool added =
      !options.fontFile.empty() && AddFontFileFace(options.fontFile.c_str(), options.faceIndex) > 0;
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
    return UsageError(Text(Message::kPreviewIsInspectFile));
  }
  if (const std::optional<BuildFailure> failure = CheckGameFontFile(options.inspectFile)) {
    return UsageError(Describe(*failure));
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
  if (!options.quiet) PrintLine(Text(Message::kPreview, {{"path", VisibleText(options.previewPng)}}));
  return kExitBuilt;
}

int ListFaces() {
  const std::vector<std::string> faces = ChineseFaces();
  for (const std::string& face : faces) PrintLine(VisibleText(face));
  if (faces.empty()) PrintError(Text(Message::kNoChineseFace));
  return kExitBuilt;
}

// The game's folders on this system, one a line; none is a failed run, said on the error stream.
int FindGame() {
  const std::vector<std::string> folders = FindGameFolders(GameSearchPlacesOfThisSystem());
  for (const std::string& folder : folders) PrintLine(Shown(folder));
  if (!folders.empty()) return kExitBuilt;
  PrintError(Text(Message::kNoGameFound));
  return kExitBuildFailed;
}

// The options that name files, checked before anything is built: a usage error, or empty.
std::string CheckFileOptions(const CommandLine& options, const std::string& fontFilePath) {
  if (options.previewPng.empty()) return {};
  const std::string& preview = options.previewPng;
  if (SamePlace(preview, fontFilePath)) return Text(Message::kPreviewIsFontFile);
  if (!options.installDir.empty() && SamePlace(preview, OriginalFilePathIn(options.installDir))) {
    return Text(Message::kPreviewIsOriginal);
  }
  if (!options.baseFontFile.empty() && SamePlace(preview, options.baseFontFile)) {
    return Text(Message::kPreviewIsBase);
  }
  const PathKind kind = KindOfPath(preview.c_str());
  if (kind == PathKind::kDirectory || kind == PathKind::kOther) {
    return Text(Message::kPreviewNotRegular, {{"path", preview}});
  }
  return {};
}

bool IsRefusedFace(const FontBuildReport& report) {
  return !report.failures.empty() && (report.failures[0].kind == FailureKind::kFaceNotInstalled ||
                                      report.failures[0].kind == FailureKind::kFaceWithoutChinese);
}

// A face the build would not take is wrong usage: say why, and what would do.
int RefuseFace(const FontBuildReport& report) {
  const BuildFailure& failure = report.failures[0];
  std::string message = Describe(failure);
  if (failure.kind == FailureKind::kFaceWithoutChinese) message += Text(Message::kListFacesHint);
  return UsageError(message);
}

int Build(const CommandLine& options, bool stdoutIsTerminal) {
  std::optional<std::string> face = FaceNameForBuild(options.face);
  if (!options.fontFile.empty()) {
    // A file that is no usable font is the caller's mistake, found before anything is built.
    FontFileFace fileFace;
    if (const auto failure = ReadFontFileFace(options.fontFile, options.faceIndex, &fileFace)) {
      return UsageError(Describe(*failure));
    }
    face = fileFace.familyGbk;
  }
  if (!face) return UsageError(Text(Message::kBadFaceName));

  const std::string directory = !options.installDir.empty() ? options.installDir
                                : options.directory.empty() ? CurrentDirectory()
                                                            : options.directory;
  if (directory.empty()) return UsageError(Text(Message::kNoCurrentDirectory));
  if (!options.installDir.empty()) {
    // The game's folder is never made: a folder that is not there is a mistyped one.
    if (KindOfTarget(directory.c_str()) != PathKind::kDirectory) {
      return UsageError(Text(Message::kInstallNotFolder, {{"path", directory}}));
    }
  } else if (!MakeDirectories(directory)) {
    return UsageError(
        Text(Message::kCannotMakeDirectory, {{"path", directory}, {"reason", SystemReason(GetLastError())}}));
  }

  std::optional<std::string> fallback;
  if (!options.fallbackFace.empty() && !(fallback = FaceNameForBuild(options.fallbackFace))) {
    return UsageError(Text(Message::kBadFallbackName));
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
  SetOutputMode(request.output, options.quiet      ? OutputMode::kQuiet
                                : stdoutIsTerminal ? OutputMode::kProgressBar
                                                   : OutputMode::kPassThrough);
  request.output.stopRequested = [] { return StopSignal() != 0; };
  if (const std::string error = CheckFileOptions(options, FontFilePathIn(directory)); !error.empty()) {
    return UsageError(error);
  }

  std::vector<uint8_t> base;
  if (!options.previewPng.empty()) {
    if (const std::string error = ReadBase(options, directory, &base); !error.empty())
      return UsageError(error);
  }

  CatchStopSignals();
  const auto start = std::chrono::steady_clock::now();
  const FontBuildReport report = BuildFont(request);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (!report.succeeded && IsRefusedFace(report)) return RefuseFace(report);
  if (!report.succeeded) {
    if (!options.quiet && !stdoutIsTerminal) PrintText("\n");  // after the pass's dots
    for (const BuildFailure& failure : report.failures) PrintError(Describe(failure));
    PrintError(Text(Message::kLeftAsItWas, {{"path", PathForDisplay(report.fontFilePath.c_str())}}));
    if (StopSignal() != 0) return 128 + StopSignal();
    return kExitBuildFailed;
  }
  if (!options.quiet) PrintReport(report, options, seconds);
  if (!options.previewPng.empty()) {
    const std::string error = WritePreview(report, options, base);
    if (!error.empty()) {
      PrintError(Text(Message::kPreviewFailed, {{"reason", error}}));
      return kExitBuildFailed;
    }
    if (!options.quiet) PrintLine(Text(Message::kPreview, {{"path", VisibleText(options.previewPng)}}));
  }
  return kExitBuilt;
}

}  // namespace

// Puts the game folder's original back.
int Restore(const CommandLine& options) {
  if (KindOfTarget(options.restoreDir.c_str()) != PathKind::kDirectory) {
    return UsageError(Text(Message::kRestoreNotFolder, {{"path", options.restoreDir}}));
  }
  if (const std::optional<BuildFailure> failure = RestoreOriginal(options.restoreDir)) {
    PrintError(Describe(*failure));
    PrintError(
        Text(Message::kLeftAsItWas, {{"path", PathForDisplay(FontFilePathIn(options.restoreDir).c_str())}}));
    return kExitBuildFailed;
  }
  if (!options.quiet) {
    PrintLine(Text(Message::kRestored, {{"path", Shown(FontFilePathIn(options.restoreDir))},
                                        {"original", Shown(OriginalFilePathIn(options.restoreDir))}}));
  }
  return kExitBuilt;
}

int RunBuildCommand(const CommandLine& options, bool stdoutIsTerminal) {
  if (options.help) {
    PrintText(UsageText());
    return FinishOutput(kExitBuilt);
  }
  if (options.version) {
    PrintLine(std::string(kProgram) + " " + VELMORA_VERSION);
    return FinishOutput(kExitBuilt);
  }
  if (options.listFaces) return FinishOutput(ListFaces());
  if (options.findGame) return FinishOutput(FindGame());
  if (!options.restoreDir.empty()) return FinishOutput(Restore(options));
  if (!options.inspectFile.empty()) return FinishOutput(Inspect(options));
  return FinishOutput(Build(options, stdoutIsTerminal));
}
