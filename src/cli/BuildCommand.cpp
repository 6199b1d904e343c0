#include "cli/BuildCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/TablePreview.h"
#include "cli/CliMessages.h"
#include "cli/GalleryPicture.h"
#include "cli/PreviewImage.h"
#include "cli/PreviewSheet.h"
#include "cli/Printing.h"
#include "cli/Progress.h"
#include "cli/StopSignals.h"
#include "fontbuild/BuildChoice.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/ChoiceFile.h"
#include "fontbuild/ChoiceWords.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FaceGallery.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/OutputPlaces.h"
#include "fontbuild/GameFolderState.h"
#include "fontbuild/TableList.h"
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

// The fallback faces that drew something, most glyphs first, each with the most it drew in one table
// ("“AR PL UMing CN”（514 个）、“Droid Sans Fallback”（56 个）"); empty when none did.
std::string DrawingFallbackFaces(const FontBuildReport& report) {
  std::map<std::string, uint32_t> most;
  for (const TableReport& table : report.tables) {
    for (const auto& [face, count] : table.fallbackFaces) most[face] = std::max(most[face], count);
  }
  std::vector<std::pair<std::string, uint32_t>> faces(most.begin(), most.end());
  std::stable_sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string listed;
  for (const auto& [face, count] : faces) {
    if (count == 0) continue;
    listed += (listed.empty() ? "" : Text(Message::kListSeparator)) +
              Text(Message::kSupplierFaceCount, {{"face", VisibleText(face)}, {"count", std::to_string(count)}});
  }
  return listed;
}

// What the face check found: a vertical face taken as its horizontal one, the style, and the characters
// the face lacks with the face that supplied them.
void PrintFaceLines(const FontBuildReport& report, const CommandLine& options) {
  if (!report.faceCheck) return;
  const FaceCheck& check = *report.faceCheck;
  const BuildChoice& choice = options.choice;
  if (check.wasVertical) {
    PrintLine(Text(Message::kVerticalFace,
                   {{"face", VisibleText(choice.face)}, {"upright", VisibleText(GbkToUtf8(check.face))}}));
  }
  if (choice.bold || choice.italic)
    PrintLine(Text(Message::kReportStyle, {{"style", StyleWords(choice.bold, choice.italic, CliWording())}}));
  if (check.lacking.empty()) return;
  // After a build, every face that drew some of them, each with its count; before one, the likeliest face.
  std::string supplier = DrawingFallbackFaces(report);
  if (supplier.empty()) {
    supplier = check.fallbackFamily.empty()
                   ? Text(Message::kOtherFaces)
                   : Text(Message::kSupplierFace, {{"face", VisibleText(check.fallbackFamily)}});
  }
  PrintLine(Text(Message::kFaceLacks, {{"face", VisibleText(check.family)},
                                       {"count", std::to_string(check.lacking.size())},
                                       {"total", std::to_string(check.characters)},
                                       {"supplier", supplier}}) +
            Text(options.verbose ? Message::kListFollows : Message::kVerboseListsThem));
  if (options.verbose) PrintLine(VisibleText(CharacterList(check.lacking)).substr(1));
}

// A collection's face as a person counts it: --face-index 0 is face 1.
std::string FaceNumber(int faceIndex) {
  return std::to_string(int64_t{faceIndex} + 1);
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

// Per fallback face that drew, the height and shift of each table in --size and --shift terms, so the face
// alone draws the same (a table it did not draw in: that table's own).
void PrintFallbackMatches(const FontBuildReport& report, const BuildChoice& choice) {
  std::set<std::string> faces;
  for (const TableReport& table : report.tables) {
    for (const auto& [name, drawing] : table.fallbackDrawing) faces.insert(name);
  }
  for (const std::string& face : faces) {
    std::string sizes, shifts;
    for (size_t i = 0; i < 3; ++i) {
      const std::string cell = std::to_string(fontfile::kGlyphTables[i].cellPixels);
      const auto found = report.tables[i].fallbackDrawing.find(face);
      const TableOptions& own = choice.tables[i];
      const int height = found != report.tables[i].fallbackDrawing.end() ? found->second.height
                         : own.height != 0                               ? own.height
                                                                         : std::stoi(cell);
      const int shift = found != report.tables[i].fallbackDrawing.end() ? found->second.shift : own.shift;
      sizes += (i == 0 ? "" : ",") + cell + "=" + std::to_string(height);
      shifts += (i == 0 ? "" : ",") + cell + "=" + std::to_string(shift);
    }
    PrintLine(Text(Message::kFallbackMatched, {{"face", VisibleText(face)}, {"sizes", sizes}, {"shifts", shifts}}));
  }
}

void PrintReport(const FontBuildReport& report, const CommandLine& options, double seconds) {
  const BuildChoice& choice = options.choice;
  const std::string& face = report.fontFileFace.empty() ? choice.face : report.fontFileFace;
  std::string faceLine = Text(Message::kReportFace, {{"face", VisibleText(face)}});
  if (!choice.fontFile.empty()) {
    faceLine += Text(Message::kReportFaceOfFile,
                     {{"number", FaceNumber(choice.faceIndex)}, {"file", VisiblePath(choice.fontFile)}});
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
                                     {"adjustment", TableChangeWords(choice.tables[i], CliWording())},
                                     {"count", std::to_string(table.glyphsDrawn)}});
    if (fromFallback != 0) {
      line += Text(Message::kFromFallback,
                   {{"count", std::to_string(fromFallback)}, {"faces", VisibleText(faces)}});
    }
    PrintLine(line);
    missing.insert(table.missingCodes.begin(), table.missingCodes.end());
  }
  if (options.verbose && choice.fallbackMatch) PrintFallbackMatches(report, choice);
  if (!missing.empty()) {
    PrintLine(Text(Message::kNoFaceHas,
                   {{"count", std::to_string(missing.size())},
                    {"characters", VisibleText(CharacterList({missing.begin(), missing.end()}))}}));
  }
  if (report.originalKept) {
    const std::string& folder = choice.gameFolder.empty() ? choice.folder : choice.gameFolder;
    PrintLine(Text(Message::kOriginalKept, {{"path", VisiblePath(OriginalFilePathIn(folder))}}));
  }
  if (report.originalRenewed) {
    const std::string& folder = choice.gameFolder;
    PrintLine(Text(Message::kOriginalRenewed, {{"path", VisiblePath(OriginalFilePathIn(folder))},
                                               {"previous", VisiblePath(PreviousOriginalPathIn(folder))}}));
  }
  if (!report.startedFrom.empty())
    PrintLine(Text(Message::kStartedFrom, {{"path", VisiblePath(report.startedFrom)}}));
  PrintLine(Text(Message::kTime, {{"seconds", Seconds(seconds)}}));
  PrintLine(Text(Message::kFontFile, {{"path", VisiblePath(report.fontFilePath)}}));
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
  return CodeMaps::Load(file, CarriedData(kCodeMapResource), CarriedData(kVariantMapResource));
}

// The sample's characters located in file; the ones no cell holds are listed on standard output.
std::vector<SampleCell> Sample(const CommandLine& options, const std::vector<uint8_t>& file) {
  const std::string& sample = options.choice.sample;
  if (sample.empty()) return {};
  // Character by character: one GBK cannot write stands as a byte no cell holds.
  std::string gbk;
  std::vector<std::string> characters;
  for (size_t at = 0; at < sample.size();) {
    size_t next = at + 1;
    while (next < sample.size() && (static_cast<uint8_t>(sample[next]) & 0xC0) == 0x80) ++next;
    const std::string character = sample.substr(at, next - at);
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

// The face, the style and the sizes a table was drawn with, for its label, in the user's language (the
// label face writes Chinese).
std::string TableLabel(const BuildChoice& choice, const std::string& face, int table) {
  return Text(Message::kPreviewTableLabel,
              {{"face", face},
               {"style", StyleWords(choice.bold, choice.italic, CliWording())},
               {"pixels", std::to_string(fontfile::kGlyphTables[table].cellPixels)},
               {"adjustment", TableChangeWords(choice.tables[table], CliWording())}});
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
  const BuildChoice& choice = options.choice;
  const std::string face = report.fontFileFace.empty() ? choice.face : report.fontFileFace;
  for (int i = 0; i < 3; ++i) sheet.labels[i] = Utf8ToGbk(TableLabel(choice, face, i));
  sheet.sample = Sample(options, file);
  return WriteSheet(sheet, options.previewPng);
}

// The base a build starts from, read before the build replaces anything: the picture's "before".
std::string ReadBase(const BuildChoice& choice, const std::string& directory, std::vector<uint8_t>* base) {
  std::string path = choice.base;
  if (path.empty() && !choice.gameFolder.empty()) {
    // After a game update the current file becomes the original: the build starts from it.
    const GameFolderState state = DecideGameFolder(directory);
    path = state.state == FolderState::kChanged || state.originalHash.empty() ? FontFilePathIn(directory)
                                                                              : OriginalFilePathIn(directory);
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
  if (std::optional<BuildFailure> failure = CheckOutputFilePath(options.previewPng)) {
    return UsageError(Describe(*failure));
  }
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
    sheet.labels[i] =
        Utf8ToGbk(Text(Message::kInspectTableLabel,
                       {{"file", name}, {"pixels", std::to_string(fontfile::kGlyphTables[i].cellPixels)}}));
  }
  sheet.sample = Sample(options, file);
  if (const std::string error = WriteSheet(sheet, options.previewPng); !error.empty()) {
    PrintError(error);
    return kExitBuildFailed;
  }
  if (!options.quiet) PrintLine(Text(Message::kPreview, {{"path", VisibleText(options.previewPng)}}));
  return kExitBuilt;
}

// The gallery's sample as GBK: the player's text, else the window's three preview lines. A character GBK
// cannot write stands as a byte no cell holds.
std::string GallerySampleGbk(const std::string& sampleUtf8) {
  const std::string text = sampleUtf8.empty() ? DefaultSampleText() : sampleUtf8;
  std::string gbk;
  for (size_t at = 0; at < text.size();) {
    size_t next = at + 1;
    while (next < text.size() && (static_cast<uint8_t>(text[next]) & 0xC0) == 0x80) ++next;
    const std::string character = text.substr(at, next - at);
    const std::string converted = Utf8ToGbk(character);
    gbk += GbkToUtf8(converted) == character ? converted : std::string(1, '\x7F');
    at = next;
  }
  return gbk;
}

// The label of a gallery row: the current font, a face with what it lacks, or why a face could not be drawn.
std::string GalleryLabel(const GalleryRow& row) {
  if (row.currentFont) return Text(Message::kGalleryCurrentFont);
  const std::string name = VisibleText(row.preferredName);
  if (row.failure) return name + ": " + Describe(*row.failure);
  return Text(Message::kGalleryLacks, {{"name", name}, {"count", std::to_string(row.lacking)}});
}

// What a gallery leaves out: the font file's faces past the first few, and the faces past the rows the
// picture has room for.
std::vector<std::string> GalleryLeftOutLines(const GalleryFaceList& listed, const std::string& fontFile,
                                             size_t rowsLeftOut, size_t rowsThatFit) {
  std::vector<std::string> lines;
  if (listed.fileFacesLeftOut != 0) {
    lines.push_back(Text(Message::kGalleryFacesLeftOut, {{"count", std::to_string(listed.fileFacesLeftOut)},
                                                         {"file", VisiblePath(fontFile)},
                                                         {"faces", std::to_string(listed.fileFaces)},
                                                         {"shown", std::to_string(kMaxGalleryFacesOfFile)}}));
  }
  if (rowsLeftOut != 0) {
    lines.push_back(Text(Message::kGalleryRowsLeftOut,
                         {{"count", std::to_string(rowsLeftOut)}, {"shown", std::to_string(rowsThatFit)}}));
  }
  return lines;
}

// Every face drawn as the build would draw it, in one picture; nothing is built.
int Gallery(const CommandLine& options) {
  const BuildChoice& choice = options.choice;
  if (std::optional<BuildFailure> failure = CheckOutputFilePath(options.galleryPng)) {
    return UsageError(Describe(*failure));
  }
  GalleryRequest request;
  request.sampleGbk = GallerySampleGbk(choice.sample);
  request.table = options.galleryTable;
  request.adjustment = choice.tables[static_cast<size_t>(options.galleryTable)];
  request.bold = choice.bold;
  request.italic = choice.italic;
  request.fallbackMatch = choice.fallbackMatch;
  if (!choice.fallback.empty()) {
    const std::optional<std::string> fallback = FaceNameForBuild(choice.fallback);
    if (!fallback) return UsageError(Text(Message::kBadFallbackName));
    request.fallbackFaceGbk = *fallback;
  }
  if (!choice.base.empty()) {
    if (const std::optional<BuildFailure> failure = CheckGameFontFile(choice.base)) return UsageError(Describe(*failure));
    if (const std::string error = ReadAll(choice.base, &request.baseFile); !error.empty()) {
      PrintError(error);
      return kExitBuildFailed;
    }
  }
  GalleryPicture picture;
  picture.legendGbk = Utf8ToGbk(Text(Message::kGalleryLegend));
  picture.magnification = PreviewMagnification(options.galleryTable);
  GalleryFaceList listed = GalleryFaces(choice.fontFile);
  // Only the rows the picture has room for are drawn.
  const size_t rowsThatFit =
      GalleryPictureRowsThatFit(request.sampleGbk, options.galleryTable, picture.magnification);
  const size_t rowsLeftOut =
      listed.faces.size() + 1 > rowsThatFit ? listed.faces.size() + 1 - rowsThatFit : 0;
  listed.faces.resize(listed.faces.size() - std::min(rowsLeftOut, listed.faces.size()));
  const std::vector<std::string> leftOut =
      GalleryLeftOutLines(listed, choice.fontFile, rowsLeftOut, rowsThatFit);
  for (const std::string& line : leftOut) {
    if (!picture.footnoteGbk.empty()) picture.footnoteGbk += "  ";
    picture.footnoteGbk += Utf8ToGbk(line);
  }
  std::vector<GalleryRow> rows;
  {
    FaceGallery gallery(std::move(listed.faces), std::move(request));
    gallery.WaitAll();
    for (size_t i = 0; i < gallery.RowCount(); ++i) rows.push_back(*gallery.Row(i));
  }
  for (const GalleryRow& row : rows) picture.rows.push_back({Utf8ToGbk(GalleryLabel(row)), &row});
  const std::vector<uint8_t> png = EncodeGalleryPicture(picture);
  DWORD systemError = 0;
  if (!ReplaceFileWith(options.galleryPng, png.data(), static_cast<uint32_t>(png.size()), &systemError)) {
    PrintError(Text(Message::kCannotWrite,
                    {{"path", PathForDisplay(options.galleryPng.c_str())}, {"reason", SystemReason(systemError)}}));
    return kExitBuildFailed;
  }
  if (!options.quiet) {
    PrintLine(Text(Message::kGallery, {{"path", VisibleText(options.galleryPng)}}));
    for (const std::string& line : leftOut) PrintLine(line);
  }
  return kExitBuilt;
}

int ListFaces() {
  const std::vector<std::string> faces = ChineseFaces();
  for (const std::string& face : faces) PrintLine(VisibleText(face));
  if (faces.empty()) PrintError(Text(Message::kNoChineseFace));
  return kExitBuilt;
}

// The game's folders on this system, one a line; none is a failed run, said on the error stream. A search
// its entry limit ended says so instead: the game may be in a folder it never reached.
int FindGame() {
  const GameSearchResult result = SearchForGame(GameSearchPlacesOfThisSystem());
  for (const std::string& folder : result.folders) PrintLine(VisiblePath(folder));
  if (result.cutShort) {
    PrintError(Text(Message::kGameSearchCutShort, {{"entries", std::to_string(result.entriesVisited)}}));
  } else if (result.folders.empty()) {
    // Where the search looked, the folder written as this system writes it.
    const std::string common = std::string("steamapps") + kPathSeparator + "common";
#ifdef _WIN32
    PrintError(Text(Message::kNoGameFoundWindows, {{"common", common}}));
#else
    PrintError(Text(Message::kNoGameFound, {{"common", common}}));
#endif
  }
  return result.folders.empty() ? kExitBuildFailed : kExitBuilt;
}

// The options that name files, checked before anything is built: a usage error, or empty.
std::string CheckFileOptions(const CommandLine& options, const std::string& fontFilePath) {
  if (options.previewPng.empty()) return {};
  const std::string& preview = options.previewPng;
  const BuildChoice& choice = options.choice;
  if (SamePlace(preview, fontFilePath)) return Text(Message::kPreviewIsFontFile);
  if (!choice.gameFolder.empty() && SamePlace(preview, OriginalFilePathIn(choice.gameFolder))) {
    return Text(Message::kPreviewIsOriginal);
  }
  if (!choice.base.empty() && SamePlace(preview, choice.base)) {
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
                                      report.failures[0].kind == FailureKind::kFaceWithoutChinese ||
                                      report.failures[0].kind == FailureKind::kFaceReplaced);
}

// A face the build would not take is wrong usage: say why, and what would do.
int RefuseFace(const FontBuildReport& report) {
  const BuildFailure& failure = report.failures[0];
  std::string message = Describe(failure);
  if (failure.kind == FailureKind::kFaceWithoutChinese) message += Text(Message::kListFacesHint);
  return UsageError(message);
}

// The game's folder must be there; any other folder is made when missing. Every path is judged before
// anything is made: a refused --dir leaves no folder behind.
std::string PrepareFolder(const CommandLine& options, const std::string& directory) {
  if (directory.empty()) return Text(Message::kNoCurrentDirectory);
  if (std::optional<BuildFailure> failure = CheckBuildFolderPath(directory)) return Describe(*failure);
  if (std::optional<BuildFailure> failure = CheckOutputFilePath(options.previewPng))
    return Describe(*failure);
  if (!options.choice.gameFolder.empty()) {
    // The game's folder is never made: a folder that is not there is a mistyped one.
    DWORD whyMissing = ERROR_FILE_NOT_FOUND;
    const PathKind kind = KindOfTarget(directory.c_str(), nullptr, &whyMissing);
    if (kind == PathKind::kMissing && whyMissing == ERROR_ACCESS_DENIED) {
      return Describe(
          {.kind = FailureKind::kDirectoryUnusable, .subject = directory, .systemError = whyMissing});
    }
    if (kind != PathKind::kDirectory) {
      return Text(Message::kInstallNotFolder, {{"path", directory}});
    }
  } else if (!MakeDirectories(directory)) {
    return Text(Message::kCannotMakeDirectory,
                {{"path", directory}, {"reason", SystemReason(GetLastError())}});
  }
  return {};
}

// What the build could not take as given, found before anything is built: a usage error, or empty.
std::string CheckChoice(const CommandLine& options, const ChoiceRequest& chosen) {
  const BuildChoice& choice = options.choice;
  if (!choice.fontFile.empty()) {
    // A file that is no usable font is the caller's mistake.
    FontFileFace fileFace;
    if (const auto failure = ReadFontFileFace(choice.fontFile, choice.faceIndex, &fileFace)) {
      return Describe(*failure);
    }
  }
  if (chosen.problem == ChoiceProblem::kNoFace || chosen.problem == ChoiceProblem::kFaceName) {
    return Text(Message::kBadFaceName);
  }
  if (std::string error = PrepareFolder(options, chosen.request.directory); !error.empty()) return error;
  if (chosen.problem == ChoiceProblem::kFallbackName) return Text(Message::kBadFallbackName);
  return CheckFileOptions(options, FontFilePathIn(chosen.request.directory));
}

// Where the passes report: nothing, a progress bar on a terminal, or their own dots; a signal stops them.
void SetOutput(BuildOutput& output, const CommandLine& options, bool stdoutIsTerminal) {
  SetOutputMode(output, options.quiet      ? OutputMode::kQuiet
                        : stdoutIsTerminal ? OutputMode::kProgressBar
                                           : OutputMode::kPassThrough);
  output.stopRequested = [] { return StopSignal() != 0; };
}

FontBuildReport BuildTimed(const FontBuildRequest& request, double* seconds) {
  CatchStopSignals();
  const auto start = std::chrono::steady_clock::now();
  FontBuildReport report = BuildFont(request);
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

// A failed build: why, and that the earlier file stands; the exit code.
int ReportFailure(const FontBuildReport& report, const CommandLine& options, bool stdoutIsTerminal) {
  if (IsRefusedFace(report)) return RefuseFace(report);
  if (!options.quiet && !stdoutIsTerminal) PrintText("\n");  // after the pass's dots
  for (const BuildFailure& failure : report.failures) PrintError(Describe(failure));
  PrintError(Text(Message::kLeftAsItWas, {{"path", PathForDisplay(report.fontFilePath.c_str())}}));
  if (StopSignal() != 0) return 128 + StopSignal();
  return kExitBuildFailed;
}

int WritePreviewIfAsked(const FontBuildReport& report, const CommandLine& options,
                        const std::vector<uint8_t>& base) {
  if (options.previewPng.empty()) return kExitBuilt;
  if (const std::string error = WritePreview(report, options, base); !error.empty()) {
    PrintError(Text(Message::kPreviewFailed, {{"reason", error}}));
    return kExitBuildFailed;
  }
  if (!options.quiet) PrintLine(Text(Message::kPreview, {{"path", VisibleText(options.previewPng)}}));
  return kExitBuilt;
}

int Build(const CommandLine& options, bool stdoutIsTerminal) {
  BuildChoice choice = options.choice;
  if (choice.gameFolder.empty() && choice.folder.empty()) choice.folder = CurrentDirectory();
  ChoiceRequest chosen = RequestForChoice(choice);
  if (const std::string error = CheckChoice(options, chosen); !error.empty()) return UsageError(error);
  FontBuildRequest& request = chosen.request;
  request.takeChangedFile = !choice.gameFolder.empty();  // after a game update, said in the report
  SetOutput(request.output, options, stdoutIsTerminal);

  std::vector<uint8_t> base;  // the preview's "before", read before the build replaces anything
  if (!options.previewPng.empty()) {
    if (const std::string error = ReadBase(choice, request.directory, &base); !error.empty())
      return UsageError(error);
  }

  double seconds = 0;
  const FontBuildReport report = BuildTimed(request, &seconds);
  if (!report.succeeded) return ReportFailure(report, options, stdoutIsTerminal);
  if (!options.quiet) PrintReport(report, options, seconds);
  if (report.recordFailure)
    PrintError(Text(Message::kRecordNotWritten, {{"reason", Describe(*report.recordFailure)}}));
  return WritePreviewIfAsked(report, options, base);
}

}  // namespace

// Puts the game folder's original back; over a game update only when forced.
int Restore(const CommandLine& options) {
  const std::string& folder = options.restoreDir;
  if (KindOfTarget(folder.c_str()) != PathKind::kDirectory) {
    return UsageError(Text(Message::kRestoreNotFolder, {{"path", folder}}));
  }
  bool alreadyOriginal = false;
  if (const std::optional<BuildFailure> failure = RestoreOriginal(folder, options.force, &alreadyOriginal)) {
    PrintError(Describe(*failure));
    if (failure->kind == FailureKind::kChangedSinceInstall)
      PrintError(Text(Message::kRestoreForceHint, {{"original", VisiblePath(OriginalFilePathIn(folder))}}));
    PrintError(Text(Message::kLeftAsItWas, {{"path", PathForDisplay(FontFilePathIn(folder).c_str())}}));
    return kExitBuildFailed;
  }
  if (options.quiet) return kExitBuilt;
  if (alreadyOriginal) {
    PrintLine(Text(Message::kAlreadyOriginal, {{"path", VisiblePath(FontFilePathIn(folder))}}));
  } else {
    PrintLine(Text(Message::kRestored, {{"path", VisiblePath(FontFilePathIn(folder))},
                                        {"original", VisiblePath(OriginalFilePathIn(folder))}}));
  }
  return kExitBuilt;
}

namespace {

// The recorded choice in the command line's words.
std::string RecordedChoiceWords(const std::string& lines) {
  const BuildChoice recorded = ParseChoice(lines).choice;
  const std::string separator = Text(Message::kListSeparator);
  std::string words = VisibleText(recorded.face);
  if (recorded.bold || recorded.italic) words += separator + StyleWords(recorded.bold, recorded.italic, CliWording());
  if (!recorded.fontFile.empty()) {
    words += Text(Message::kReportFaceOfFile,
                  {{"number", FaceNumber(recorded.faceIndex)}, {"file", VisiblePath(recorded.fontFile)}});
  }
  for (size_t i = 0; i < recorded.tables.size(); ++i) {
    const std::string adjustment = TableChangeWords(recorded.tables[i], CliWording());
    if (adjustment.empty()) continue;
    words += separator +
             Text(Message::kChoiceTable, {{"pixels", std::to_string(fontfile::kGlyphTables[i].cellPixels)},
                                          {"adjustment", adjustment}});
  }
  if (!recorded.fallback.empty())
    words += separator + Text(Message::kChoiceFallback, {{"face", VisibleText(recorded.fallback)}});
  return words;
}

}  // namespace

// Says what the game folder holds, as the one decision has it.
int Status(const CommandLine& options) {
  const std::string& folder = options.statusDir;
  const GameFolderState state = DecideGameFolder(folder);
  const std::string fontFile = VisiblePath(FontFilePathIn(folder));
  const std::string original = VisiblePath(OriginalFilePathIn(folder));
  switch (state.state) {
    case FolderState::kUnreadable:
      PrintError(Describe(*state.failure));
      return kExitBuildFailed;
    case FolderState::kOriginal:
      PrintLine(Text(Message::kStatusOriginal, {{"path", fontFile}}));
      break;
    case FolderState::kInstalled:
      if (state.installedAsRecorded) {
        PrintLine(Text(
            Message::kStatusInstalled,
            {{"path", fontFile}, {"choice", RecordedChoiceWords(state.record->choice)}, {"original", original}}));
      } else {
        PrintLine(Text(Message::kStatusInstalledUnrecorded, {{"path", fontFile}, {"original", original}}));
      }
      break;
    case FolderState::kChanged:
      PrintLine(Text(Message::kStatusChanged, {{"path", fontFile}}));
      if (state.changedFileRefused)
        PrintLine(Text(Message::kStatusChangedRefused, {{"reason", Describe(*state.changedFileRefused)}}));
      break;
    case FolderState::kGameFileMissing:
      PrintLine(Text(Message::kStatusGameFileMissing, {{"path", fontFile}, {"original", original}}));
      break;
    case FolderState::kNotUsable:
      PrintLine(
          Text(Message::kStatusNotUsable, {{"folder", VisiblePath(folder)}, {"reason", Describe(*state.failure)}}));
      break;
  }
  if (state.recordInTheWay)
    PrintLine(Text(Message::kStatusNote, {{"reason", Describe(*state.recordInTheWay)}}));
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
  if (!options.statusDir.empty()) return FinishOutput(Status(options));
  if (!options.inspectFile.empty()) return FinishOutput(Inspect(options));
  if (!options.galleryPng.empty()) return FinishOutput(Gallery(options));
  return FinishOutput(Build(options, stdoutIsTerminal));
}
