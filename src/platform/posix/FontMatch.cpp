#include "platform/posix/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/FontNameTable.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig's configuration parser loses a few bytes inside FcInit that no caller can free; only that
// library's own allocations are left out of leak reports.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace fontmatch {

namespace {

const FcChar8* Utf8(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Loads the configuration (honouring FONTCONFIG_FILE) once per process.
void EnsureInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { FcInit(); });
}

// The user's language as fontconfig names faces in it: the first of its default languages.
const std::string& UserFaceLanguage() {
  static const std::string language = [] {
    std::string first;
    FcStrSet* languages = FcGetDefaultLangs();
    if (languages == nullptr) return first;
    if (FcStrList* list = FcStrListCreate(languages)) {
      if (const FcChar8* language = FcStrListNext(list)) first = reinterpret_cast<const char*>(language);
      FcStrListDone(list);
    }
    FcStrSetDestroy(languages);
    return first;
  }();
  return language;
}

enum class LanguageMatch { kNone, kOtherTerritory, kSame };

// How a language tag compares with another ("zh-cn", "zh_CN"; case and separator aside).
LanguageMatch CompareLanguages(std::string_view a, std::string_view b) {
  const auto tag = [](std::string_view text) {
    std::string tag;
    for (const char c : text)
      tag += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tag;
  };
  const std::string left = tag(a), right = tag(b);
  if (left == right) return LanguageMatch::kSame;
  return left.substr(0, left.find('-')) == right.substr(0, right.find('-')) ? LanguageMatch::kOtherTerritory
                                                                            : LanguageMatch::kNone;
}

// Which family name FcFontList puts first: the one given for the user's language, else the first for that
// language in another territory, else the first English one, else the first. A pattern without the names'
// languages (one FcFontList made) keeps its order.
size_t FamilyInUserLanguage(FcPattern* pattern) {
  const std::string& language = UserFaceLanguage();
  if (language.empty()) return 0;
  int otherTerritory = -1, english = -1;
  FcChar8* named = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILYLANG, i, &named) == FcResultMatch; ++i) {
    const std::string_view name = reinterpret_cast<const char*>(named);
    const LanguageMatch match = CompareLanguages(name, language);
    if (match == LanguageMatch::kSame) return static_cast<size_t>(i);
    if (match == LanguageMatch::kOtherTerritory && otherTerritory < 0) otherTerritory = i;
    if (english < 0 && CompareLanguages(name, "en") == LanguageMatch::kSame) english = i;
  }
  return static_cast<size_t>(otherTerritory > 0 ? otherTerritory : english > 0 ? english : 0);
}

std::vector<std::string> FamiliesOf(FcPattern* pattern) {
  std::vector<std::string> families;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    families.emplace_back(reinterpret_cast<const char*>(family));
  }
  const size_t first = FamilyInUserLanguage(pattern);
  if (first < families.size())
    std::rotate(families.begin(), families.begin() + first, families.begin() + first + 1);
  return families;
}

bool IsOutline(FcPattern* pattern) {
  FcBool outline = FcFalse;
  return FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

FaceCandidate CandidateOf(FcPattern* font, const std::string& file) {
  FaceCandidate candidate;
  candidate.file = file;
  FcPatternGetInteger(font, FC_INDEX, 0, &candidate.index);
  candidate.families = FamiliesOf(font);
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  candidate.weight = static_cast<int>(FcWeightToOpenType(weight));
  candidate.italic = slant != FC_SLANT_ROMAN;
  return candidate;
}

struct PrivateFile {
  int references = 0;
  std::vector<FaceCandidate> faces;
};

std::mutex& PrivateMutex() {
  static std::mutex mutex;
  return mutex;
}
// By file and the face added of it (kEveryFace: all of them).
std::map<std::pair<std::string, int>, PrivateFile>& PrivateFiles() {
  static auto* files = new std::map<std::pair<std::string, int>, PrivateFile>();  // outlives its users
  return *files;
}

// Counts the changes to the private files, so that answers given before a change are not used after it.
std::atomic<uint64_t>& PrivateGeneration() {
  static std::atomic<uint64_t> generation{0};
  return generation;
}

// The private faces that carry the family, in the order their files were added.
std::vector<FaceCandidate> PrivateFacesOf(const std::string& family) {
  std::vector<FaceCandidate> found;
  if (family.empty()) return found;
  std::lock_guard<std::mutex> lock(PrivateMutex());
  for (const auto& [file, entry] : PrivateFiles()) {
    for (const FaceCandidate& face : entry.faces) {
      if (std::any_of(face.families.begin(), face.families.end(),
                      [&](const std::string& name) { return SameFaceName(name, family); })) {
        found.push_back(face);
      }
    }
  }
  return found;
}

}  // namespace

int AddPrivateFontFile(const std::string& file, int onlyFace) {
  EnsureInitialised();
  std::lock_guard<std::mutex> lock(PrivateMutex());
  PrivateFile& entry = PrivateFiles()[{file, onlyFace}];
  if (entry.references == 0) {
    int count = onlyFace == kEveryFace ? 1 : onlyFace + 1;
    for (int index = onlyFace == kEveryFace ? 0 : onlyFace; index < count; ++index) {
      int faces = 0;
      FcPattern* font = FcFreeTypeQuery(Utf8(file), static_cast<unsigned>(index), nullptr, &faces);
      if (onlyFace == kEveryFace) count = faces;
      if (font == nullptr) continue;
      if (IsOutline(font)) entry.faces.push_back(CandidateOf(font, file));
      FcPatternDestroy(font);
    }
    if (entry.faces.empty()) {
      PrivateFiles().erase({file, onlyFace});
      return 0;
    }
  }
  if (++entry.references == 1) ++PrivateGeneration();
  return static_cast<int>(entry.faces.size());
}

bool RemovePrivateFontFile(const std::string& file, int onlyFace) {
  std::lock_guard<std::mutex> lock(PrivateMutex());
  const auto found = PrivateFiles().find({file, onlyFace});
  if (found == PrivateFiles().end()) return false;
  if (--found->second.references == 0) {
    PrivateFiles().erase(found);
    ++PrivateGeneration();
  }
  return true;
}

namespace {

// Sorting every installed face is the costly part of making a font, and a build asks the same question
// several times (the face check, then each table): answers are kept until the installed fonts change.
struct SortCache {
  std::mutex mutex;
  std::chrono::steady_clock::time_point lastUptoDateCheck;  // when the installed fonts were last asked after
  uint64_t installedGeneration = 0;  // counts the changes to the installed fonts
  uint64_t privateGeneration = 0;  // of the answers held
  std::map<std::tuple<std::string, bool, int, bool>, std::vector<FaceCandidate>> answers;
};

SortCache& Cache() {
  static SortCache* cache = new SortCache();  // outlives every static destructor that might use it
  return *cache;
}

std::vector<FaceCandidate> SortFacesUncached(const FaceRequest& request);

}  // namespace

std::vector<FaceCandidate> SortFaces(const FaceRequest& request) {
  EnsureInitialised();
  SortCache& cache = Cache();
  const auto key = std::make_tuple(request.family, request.simplifiedChinese, request.weight, request.italic);
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Asking whether the installed fonts changed reads the state of every font folder: a build makes
    // hundreds of fonts in a second, so it is asked at most once a second (fontconfig itself rescans
    // no more often than every 30 seconds).
    const auto now = std::chrono::steady_clock::now();
    if (now - cache.lastUptoDateCheck >= std::chrono::seconds(1)) {
      cache.lastUptoDateCheck = now;
      if (!FcConfigUptoDate(nullptr)) {
        FcInitBringUptoDate();
        cache.answers.clear();
        ++cache.installedGeneration;
      }
    }
    if (const uint64_t privateGeneration = PrivateGeneration(); privateGeneration != cache.privateGeneration) {
      cache.answers.clear();
      cache.privateGeneration = privateGeneration;
    }
    if (const auto found = cache.answers.find(key); found != cache.answers.end()) return found->second;
    generation = cache.installedGeneration;
  }
  // Sorted outside the lock: the faces of several threads are sorted side by side.
  std::vector<FaceCandidate> candidates = SortFacesUncached(request);
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (generation == cache.installedGeneration && PrivateGeneration() == cache.privateGeneration)
    cache.answers.emplace(key, candidates);
  return candidates;
}

namespace {

std::vector<FaceCandidate> SortFacesUncached(const FaceRequest& request) {
  std::vector<FaceCandidate> candidates;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return candidates;
  if (!request.family.empty()) FcPatternAddString(pattern, FC_FAMILY, Utf8(request.family));
  if (request.simplifiedChinese) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, Utf8("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(request.weight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  if (sorted == nullptr) return candidates;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    if (!IsOutline(font) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    candidates.push_back(CandidateOf(font, reinterpret_cast<const char*>(file)));
  }
  FcFontSetDestroy(sorted);
  // Added files' faces of the asked family come first; the order of the installed ones stays.
  std::vector<FaceCandidate> added = PrivateFacesOf(request.family);
  candidates.insert(candidates.begin(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  return candidates;
}

}  // namespace

int ChoosePrimaryFace(const std::vector<FaceCandidate>& sorted, const FaceRequest& request,
                      const WritesChinese& writesChinese) {
  auto hasCoverage = [&](const FaceCandidate& face) {
    return !request.simplifiedChinese || writesChinese(face);
  };
  auto hasFamily = [&](const FaceCandidate& face) {
    return std::any_of(face.families.begin(), face.families.end(),
                       [&](const std::string& family) { return SameFaceName(family, request.family); });
  };
  auto first = [&](auto&& accept) -> int {
    for (size_t i = 0; i < sorted.size(); ++i) {
      if (accept(sorted[i])) return static_cast<int>(i);
    }
    return -1;
  };
  int chosen = request.family.empty()
                   ? -1
                   : first([&](const FaceCandidate& f) { return hasFamily(f) && hasCoverage(f); });
  if (chosen < 0) chosen = first(hasCoverage);
  // No face has the coverage: the best face still serves what it can; the rest comes from fallback.
  if (chosen < 0 && !sorted.empty()) chosen = 0;
  return chosen;
}

std::vector<FaceCandidate> InstalledFaces() {
  EnsureInitialised();
  std::vector<FaceCandidate> faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_OUTLINE, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* fonts =
      pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
  if (fonts != nullptr) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcPattern* font = fonts->fonts[i];
      FcChar8* file = nullptr;
      if (IsOutline(font) && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
        faces.push_back(CandidateOf(font, reinterpret_cast<const char*>(file)));
      }
    }
    FcFontSetDestroy(fonts);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return faces;
}

namespace {

bool HasFamily(const FaceCandidate& face, const std::string& family) {
  return std::any_of(face.families.begin(), face.families.end(),
                     [&](const std::string& name) { return SameFaceName(name, family); });
}

}  // namespace

std::vector<std::string> InstalledFamilyNames(const std::string& family) {
  if (family.empty()) return {};
  FaceRequest request;
  request.family = family;
  for (const FaceCandidate& face : SortFaces(request)) {
    if (HasFamily(face, family)) return face.families;
  }
  return {};
}

bool FamilyHasStyle(const std::string& family, bool bold, bool italic) {
  if (family.empty() || (!bold && !italic)) return false;
  FaceRequest request;
  request.family = family;
  request.weight = bold ? 700 : 400;
  request.italic = italic;
  for (const FaceCandidate& face : SortFaces(request)) {
    if (!HasFamily(face, family)) continue;
    if ((face.weight >= 600) == bold && face.italic == italic) return true;
  }
  return false;
}

}  // namespace fontmatch
