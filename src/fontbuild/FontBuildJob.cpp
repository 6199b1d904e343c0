// The font build job: write the inputs into a private working directory, rebuild the three glyph
// tables there, and only then put the result in place of F_FONTJ.vlm, in one step.
#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fontbuild/CarriedData.h"
#include "fontbuild/FaceFont.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileFace.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/GlyphTone.h"
#include "fontbuild/InstallRecord.h"
#include "fontbuild/Messages.h"
#include "fontbuild/OutputPlaces.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/ContentHash.h"
#include "util/FileAccess.h"
#include "util/FileReplace.h"
#include "util/LargePageVector.h"
#include "util/SharedWork.h"
#include "util/WorkFileNames.h"

namespace {

// The names a build creates inside its working directory are among those every clean-up removes.
static_assert(std::string_view(kWorkFileNames[0]) == fontfile::kFontFileName &&
              std::string_view(kWorkFileNames[1]) == fontfile::kCodeMapFileName &&
              std::string_view(kWorkFileNames[2]) == fontfile::kVariantMapFileName);

std::string JoinPath(const std::string& directory, const char* name) {
  if (!directory.empty() && directory.back() == kPathSeparator) return directory + name;
  return directory + kPathSeparator + name;
}

// The working directory of one build: marked live while the build runs, removed with its files on
// every path out of the build.
class WorkSpace {
 public:
  explicit WorkSpace(std::unique_ptr<LiveWorkDirectory> live) : live_(std::move(live)), path_(live_->path()) {}
  ~WorkSpace() {
    live_.reset();
    RemoveWorkDirectory(path_, kWorkFileNames, kWorkFileCount);
  }
  std::string File(const char* name) const { return JoinPath(path_, name); }

 private:
  std::unique_ptr<LiveWorkDirectory> live_;
  std::string path_;
};

// A font file's face added for this process while a build draws from it.
class AddedFontFile {
 public:
  AddedFontFile(const std::string& path, int index)
      : path_(path), index_(index), faces_(AddFontFileFace(path.c_str(), index)) {}
  ~AddedFontFile() {
    if (faces_ > 0) RemoveFontFileFace(path_.c_str(), index_);
  }
  AddedFontFile(const AddedFontFile&) = delete;
  AddedFontFile& operator=(const AddedFontFile&) = delete;
  bool added() const { return faces_ > 0; }

 private:
  std::string path_;
  int index_;
  int faces_;
};

// Whether the font the face name creates is the file's face, told by its 'head' table: an installed
// face of the same name may win over an added file.
bool DrawsFromFileFace(const std::string& faceName, const std::vector<uint8_t>& head) {
  HFONT font = CreateFaceFont(faceName, static_cast<int>(fontfile::kGlyphTables[0].cellPixels));
  HDC dc = font != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
  bool same = false;
  if (dc != nullptr) {
    SelectObject(dc, font);
    constexpr DWORD kHead = 'h' | 'e' << 8 | 'a' << 16 | static_cast<DWORD>('d') << 24;
    std::vector<uint8_t> served(head.size() + 1, 0);
    const DWORD size = GetFontData(dc, kHead, 0, served.data(), static_cast<DWORD>(served.size()));
    same = size == head.size() && std::equal(head.begin(), head.end(), served.begin());
    DeleteDC(dc);
  }
  if (font != nullptr) DeleteObject(font);
  return same;
}

// Why a folder is not there: a folder the player may not look into is not a missing one.
DWORD NotThere(DWORD whyMissing) {
  return whyMissing == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : whyMissing;
}

// A write that failed, with the system's reason.
BuildFailure WriteFailure(const std::string& path) {
  return {.kind = FailureKind::kWriteFailed, .subject = path, .systemError = GetLastError()};
}

// The font file a build works on, whole in memory with 4 zero bytes behind it: 20 MB, every page of which
// costs a fault when it is first filled, hence in large pages.
using FontImage = LargePageVector;

// The carried font whole, with 4 zero bytes behind it; empty when the program carries none.
FontImage CarriedImage() {
  const std::string_view carried = CarriedData(kFontFileResource);
  if (carried.size() < fontfile::kFileSize) return {};
  FontImage image;
  // Copied without clearing first: the image is 20 MB, and every page of it costs a fault once.
  image.reserve(carried.size() + 4);
  image.assign(carried.begin(), carried.end());
  image.insert(image.end(), 4, 0);
  return image;
}

class BuildJob {
 public:
  BuildJob(const FontBuildRequest& request, FontBuildReport& report)
      : request_(request), report_(report), faceName_(request.faceName), baseFile_(request.baseFontFile) {}

  bool Run() {
    const std::string& directory = request_.directory;
    report_.fontFilePath = FontFilePathIn(directory);
    if (!CheckTableSettings()) return false;
    std::unique_ptr<AddedFontFile> added;
    if (!request_.fontFile.empty()) {
      FontFileFace face;
      if (std::optional<BuildFailure> failure = ReadFontFileFace(request_.fontFile, request_.faceIndex, &face)) {
        return Fail(*failure);
      }
      added = std::make_unique<AddedFontFile>(request_.fontFile, request_.faceIndex);
      if (!added->added()) return Fail({.kind = FailureKind::kFontFileRefused, .subject = request_.fontFile});
      faceName_ = face.familyGbk;
      report_.fontFileFace = face.familyUtf8;
      report_.installedFaceWon = !DrawsFromFileFace(faceName_, face.head);
    }
    if (faceName_.size() < kMinFaceNameBytes) return Fail({.kind = FailureKind::kNoFace});
    // Most builds start from the carried font: its 20 MB are copied on another core while the faces are
    // checked (the copy is dropped when the build starts from a file after all, or fails before).
    if (baseFile_.empty()) carriedImage_ = RunAside(CarriedImage);
    if (!CheckFaces()) return false;
    StartFallbackFaces();
    const bool built = BuildChecked(directory);
    TakeFallbackFaces();  // the report names them however the build ended
    return built;
  }

 private:
  // The build once its face has passed the check: the folder, the original, the tables, the file.
  bool BuildChecked(const std::string& directory) {
    if (!CheckTarget()) return false;
    if (request_.original != FontBuildRequest::Original::kIgnore && !TakeOriginal()) return false;

    if (Injected(BuildOperation::kRemoveLeftovers) == 0) {
      RemoveDeadWorkDirectories(directory, kWorkFileNames, kWorkFileCount);
    }
    DWORD error = Injected(BuildOperation::kMakeWorkDirectory);
    std::unique_ptr<LiveWorkDirectory> live = error == 0 ? CreateLiveWorkDirectory(directory, &error) : nullptr;
    if (live == nullptr)
      return Fail({.kind = FailureKind::kDirectoryUnusable, .subject = directory, .systemError = error});
    const WorkSpace work(std::move(live));

    const std::string fontFile = work.File(fontfile::kFontFileName);
    report_.codeMapPath = work.File(fontfile::kCodeMapFileName);
    report_.variantMapPath = work.File(fontfile::kVariantMapFileName);

    FontImage image;
    const bool built = ReadBaseImage(image) &&
                       Extract(kCodeMapResource, report_.codeMapPath, BuildOperation::kWriteCodeMap) &&
                       Extract(kVariantMapResource, report_.variantMapPath, BuildOperation::kWriteVariantMap) &&
                       RunPasses(fontFile, image.data()) && CheckNotStopped() && WriteWorkFile(fontFile, image) &&
                       JournalBuild(image) && Commit(fontFile);
    if (built) RecordBuild();
    DeleteFileA(report_.codeMapPath.c_str());
    DeleteFileA(report_.variantMapPath.c_str());
    return built;
  }

  bool Fail(BuildFailure failure) {
    report_.failures.push_back(std::move(failure));
    return false;
  }

  // The face must be installed under its name, be served as itself and have Chinese characters; a named
  // fallback face must be installed. A vertical face is built as its horizontal one.
  bool CheckFaces() {
    report_.faceCheck = CheckFaceWithoutFallbacks(faceName_, request_.fallbackFace);
    const FaceCheck& face = *report_.faceCheck;
    switch (face.verdict) {
      case FaceVerdict::kNotInstalled:
        return Fail({.kind = FailureKind::kFaceNotInstalled, .subject = face.face, .closestNames = face.closest});
      case FaceVerdict::kNoChinese: return Fail({.kind = FailureKind::kFaceWithoutChinese, .subject = face.face});
      case FaceVerdict::kReplaced:
        return Fail({.kind = FailureKind::kFaceReplaced, .subject = face.face, .replacedBy = face.replacedBy});
      case FaceVerdict::kUsable: break;
    }
    if (!request_.fallbackFace.empty() && !face.fallbackInstalled)
      return Fail({.kind = FailureKind::kFaceNotInstalled, .subject = face.fallbackFace, .isFallback = true});
    return true;
  }

  // Which faces supply what the face lacks takes reading every installed face's record: it is worked out
  // on other cores while the folder is prepared and the maps are read, and the drawing waits for it.
  void StartFallbackFaces() {
    if (report_.faceCheck->lacking.empty()) return;
    fallbacks_ = RunAside([check = *report_.faceCheck, fallback = request_.fallbackFace]() mutable {
      AddFallbackFaces(check, fallback);
      return check;
    });
  }
  void TakeFallbackFaces() {
    if (!fallbacks_.valid()) return;
    FaceCheck check = fallbacks_.get();
    report_.faceCheck->fallbackOrder = std::move(check.fallbackOrder);
    report_.faceCheck->fallbackFamily = std::move(check.fallbackFamily);
  }

  uint32_t Injected(BuildOperation operation) const { return InjectedFailure(request_.output, operation); }
  bool CheckTableSettings() {
    for (size_t i = 0; i < 3; ++i) {
      const fontfile::GlyphTable& table = fontfile::kGlyphTables[i];
      const TableOptions& options = request_.tables[i];
      if (!TableHeightAllowed(table.cellPixels, options.height) && options.height != 0) {
        return Fail({.kind = FailureKind::kBadTableSetting,
                     .table = table.kind,
                     .setting = "size",
                     .settingValue = options.height});
      }
      if (!TableShiftAllowed(table.cellPixels, options.shift)) {
        return Fail({.kind = FailureKind::kBadTableSetting,
                     .table = table.kind,
                     .setting = "shift",
                     .settingValue = options.shift});
      }
      if (!TableContrastAllowed(options.contrast)) {
        return Fail({.kind = FailureKind::kBadTableSetting,
                     .table = table.kind,
                     .setting = "contrast",
                     .settingValue = options.contrast});
      }
      if (!TableWeightAllowed(options.weight)) {
        return Fail({.kind = FailureKind::kBadTableSetting,
                     .table = table.kind,
                     .setting = "weight",
                     .settingValue = options.weight});
      }
    }
    return true;
  }

  // The directory must be one, and F_FONTJ.vlm in it a file or a link (which is replaced, never
  // followed), or absent. Its path is judged first, before anything is written there (the original too).
  bool CheckTarget() {
    if (std::optional<BuildFailure> failure = CheckBuildFolderPath(request_.directory)) return Fail(*failure);
    DWORD whyMissing = ERROR_PATH_NOT_FOUND;
    const PathKind directory = KindOfTarget(request_.directory.c_str(), nullptr, &whyMissing);
    if (directory != PathKind::kDirectory) {
      return Fail({.kind = FailureKind::kDirectoryUnusable,
                   .subject = request_.directory,
                   .systemError = static_cast<uint32_t>(directory == PathKind::kMissing ? NotThere(whyMissing)
                                                                                        : ERROR_DIRECTORY)});
    }
    const PathKind target = KindOfPath(report_.fontFilePath.c_str());
    if (target == PathKind::kDirectory || target == PathKind::kOther) {
      return Fail({.kind = FailureKind::kNotRegularFile, .subject = report_.fontFilePath});
    }
    return true;
  }

  // The folder's original, as its state allows (GameFolder.h): kept the first time, renewed after a game
  // update when the request says so. The build then starts from it unless the request names a base.
  bool TakeOriginal() {
    // Beside the program nothing asks first: a new game file put there is the original from now on.
    const bool require = request_.original == FontBuildRequest::Original::kRequire;
    const InstallPolicy policy{.requireGameFolder = require,
                               .takeChangedFile = request_.takeChangedFile || !require};
    if (std::optional<BuildFailure> failure = PrepareInstall(request_.directory, policy, &install_))
      return Fail(*failure);
    report_.originalKept = install_.originalKept;
    report_.originalRenewed = install_.originalRenewed;
    if (install_.base.empty() || !baseFile_.empty()) return true;
    report_.startedFrom = install_.base;
    baseFile_ = install_.base;
    return true;
  }

  // Before the build replaces F_FONTJ.vlm, the record names it as the build about to be in place: a run
  // cut short after the replacement then still reads as installed. Without the record, no replacement.
  bool JournalBuild(const FontImage& image) {
    if (request_.original == FontBuildRequest::Original::kIgnore) return true;
    const std::string face =
        !report_.fontFileFace.empty() ? report_.fontFileFace : GbkToUtf8(report_.faceCheck->face);
    std::optional<BuildFailure> failure;
    if (Injected(BuildOperation::kWriteRecord) != 0) {
      failure = BuildFailure{.kind = FailureKind::kWriteFailed,
                             .subject = RecordFilePathIn(request_.directory),
                             .systemError = GetLastError()};
    } else {
      failure = JournalInstall(request_.directory, install_, ContentHash(image.data(), image.size() - 4),
                               RecordedChoice(request_, face));
    }
    return !failure || Fail(*failure);
  }

  // The record names the file now in place, and no step under way; the build stands either way.
  void RecordBuild() {
    if (request_.original == FontBuildRequest::Original::kIgnore) return;
    report_.recordFailure = RecordInstall(request_.directory, install_);
  }

  bool Extract(uint32_t identifier, const std::string& path, BuildOperation operation) {
    if (Injected(operation) != 0) return Fail(WriteFailure(path));
    switch (ExtractDataResource(identifier, path.c_str())) {
      case 1: return true;
      case 0:
        return Fail({.kind = FailureKind::kNoCarriedData, .resource = identifier});
      default:
        return Fail(WriteFailure(path));
    }
  }

  // The font the build starts from, whole in memory with 4 zero bytes behind it: the carried one, or
  // the player's own game font file, checked by its size and code count before anything else of it
  // is read. That file is only read.
  bool ReadBaseImage(FontImage& image) {
    if (baseFile_.empty()) {
      image = carriedImage_.valid() ? carriedImage_.get() : CarriedImage();
      if (image.empty()) return Fail({.kind = FailureKind::kNoCarriedData, .resource = kFontFileResource});
      return true;
    }
    const std::string& base = baseFile_;
    if (std::optional<BuildFailure> failure = CheckGameFontFile(base)) return Fail(*failure);
    image.assign(fontfile::kFileSize + 4, 0);
    if (Injected(BuildOperation::kReadBaseFile) != 0 ||
        ReadFileBytes(base.c_str(), image.data(), 0, fontfile::kFileSize) != int32_t{fontfile::kFileSize}) {
      return Fail({.kind = FailureKind::kReadFailed, .subject = base, .systemError = GetLastError()});
    }
    return true;
  }

  // The three passes in table order, each over the image the one before left; the first failure ends
  // the build. Nothing of the image reaches the disk before all three are done. The maps are loaded
  // once for the three; the tables are drawn on the build's threads, reported in table order.
  bool RunPasses(const std::string& fontFile, uint8_t* image) {
    std::vector<uint32_t> characters;
    if (std::optional<BuildFailure> failure = LoadSlotCharacters(image, report_.codeMapPath, report_.variantMapPath,
                                                                 &request_.output, 0, &characters)) {
      return Fail(*failure);
    }
    GlyphTablesRequest tables;
    for (size_t i = 0; i < 3; ++i) {
      GlyphTablesRequest::Table& table = tables.tables.emplace_back();
      table.kind = fontfile::kGlyphTables[i].kind;
      table.height = static_cast<int>(fontfile::kGlyphTables[i].cellPixels);
      if (request_.tables[i].height != 0) table.height = request_.tables[i].height;
      table.shift = request_.tables[i].shift;
      table.contrast = request_.tables[i].contrast;
      table.weight = request_.tables[i].weight;
    }
    tables.image = image;
    tables.slotCharacters = &characters;
    TakeFallbackFaces();
    tables.faceName = report_.faceCheck->face;
    tables.bold = request_.bold;
    tables.italic = request_.italic;
    tables.fallbackFace = request_.fallbackFace;
    tables.fallbackMatch = request_.fallbackMatch;
    if (!report_.faceCheck->fallbackOrder.empty()) tables.fallbackOrder = &report_.faceCheck->fallbackOrder;
    tables.fontFilePath = fontFile;
    tables.output = &request_.output;
    tables.threads = request_.drawingThreads != 0 ? request_.drawingThreads : DefaultDrawingThreads();
    tables.printPassDone = true;  // the table is in the image
    if (DrawGlyphTables(tables, report_.tables)) return true;
    for (const TableReport& table : report_.tables) {
      if (table.failure) return Fail(*table.failure);
    }
    return false;
  }

  bool CheckNotStopped() {
    if (request_.output.stopRequested && request_.output.stopRequested())
      return Fail({.kind = FailureKind::kStopped});
    return true;
  }

  bool WriteWorkFile(const std::string& fontFile, const FontImage& image) {
    const auto size = static_cast<uint32_t>(image.size() - 4);
    if (Injected(BuildOperation::kWriteFontFile) != 0 ||
        WriteFileBytes(fontFile.c_str(), image.data(), 0, size, CREATE_ALWAYS) != static_cast<int32_t>(size)) {
      return Fail(WriteFailure(fontFile));
    }
    return true;
  }

  // The finished file reaches the disk, then takes the place of F_FONTJ.vlm in one step.
  bool Commit(const std::string& fontFile) {
    DWORD error = Injected(BuildOperation::kFlush);
    if (error == 0) {
      HANDLE file = CreateFileA(fontFile.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
      if (file == INVALID_HANDLE_VALUE || !FlushFileBuffers(file)) error = GetLastError();
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    if (error != 0)
      return Fail({.kind = FailureKind::kWriteFailed, .subject = fontFile, .systemError = error});

    const char* target = report_.fontFilePath.c_str();
    if (Injected(BuildOperation::kReplace) != 0) {
      return Fail({.kind = FailureKind::kReplaceFailed, .subject = target, .systemError = GetLastError()});
    }
    // A read-only F_FONTJ.vlm is replaced too, and the new one is read-only; a failure leaves its marks.
    if (MoveIntoPlace(fontFile, target, true, &error)) return true;
    return Fail({.kind = FailureKind::kReplaceFailed, .subject = target, .systemError = error});
  }

  const FontBuildRequest& request_;
  FontBuildReport& report_;
  std::string faceName_;  // the request's, or the name its font file gives the face
  std::string baseFile_;  // the request's, or the folder's original
  std::future<FontImage> carriedImage_;  // CarriedImage, when the build may start from it
  std::future<FaceCheck> fallbacks_;     // the face check with its fallback faces (StartFallbackFaces)
  InstallStart install_;  // what the folder's original gave the build
};

}  // namespace

uint32_t InjectedFailure(const BuildOutput& output, BuildOperation operation, int kind) {
  const uint32_t error = output.injectFailure ? output.injectFailure(operation, kind) : 0;
  if (error != 0) SetLastError(error);
  return error;
}

FontBuildReport BuildFont(const FontBuildRequest& request) {
  FontBuildReport report;
  report.succeeded = BuildJob(request, report).Run();
  return report;
}

std::optional<BuildFailure> CheckGameFontFile(const std::string& path) {
  uint64_t size = 0;
  DWORD whyMissing = ERROR_FILE_NOT_FOUND;
  switch (KindOfTarget(path.c_str(), &size, &whyMissing)) {
    case PathKind::kRegular: break;
    case PathKind::kMissing:
      // A folder the player may not look into hides its files: that is no missing file.
      return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = whyMissing};
    default:
      return BuildFailure{.kind = FailureKind::kNotRegularFile, .subject = path};
  }
  if (size != fontfile::kFileSize)
    return BuildFailure{.kind = FailureKind::kWrongFontFileSize, .subject = path, .fileSize = size};
  uint8_t start[4] = {};
  if (ReadFileBytes(path.c_str(), start, 0, 4) != 4) {
    return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
  }
  if (const uint32_t count = fontfile::CodeCountOf(start); count != fontfile::kCodeCount) {
    return BuildFailure{.kind = FailureKind::kWrongCodeCount, .subject = path, .codeCount = count};
  }
  return std::nullopt;
}

bool TableHeightAllowed(uint32_t cellPixels, int height) {
  return height >= 1 && static_cast<int64_t>(height) <= 2 * int64_t{cellPixels};
}

bool TableShiftAllowed(uint32_t cellPixels, int shift) {
  return static_cast<int64_t>(shift) >= -int64_t{cellPixels} && static_cast<int64_t>(shift) <= int64_t{cellPixels};
}

std::string FontFilePathIn(const std::string& directory) { return JoinPath(directory, fontfile::kFontFileName); }

std::optional<std::string> FaceNameForBuild(std::string_view faceNameUtf8) {
  std::string gbk = Utf8ToGbk(faceNameUtf8);
  if (gbk.size() < kMinFaceNameBytes || gbk.size() > kMaxFaceNameBytes ||
      GbkToUtf8(gbk) != faceNameUtf8) {
    return std::nullopt;
  }
  return gbk;
}

int32_t ExtractDataResource(uint32_t identifier, const char* path) {
  const std::string_view bytes = CarriedData(identifier);
  if (bytes.empty()) return 0;
  int32_t result = -1;
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const auto size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), size, &written, nullptr) && written == size) result = 1;
    const DWORD writeError = GetLastError();
    CloseHandle(file);
    SetLastError(writeError);
  }
  return result;
}
