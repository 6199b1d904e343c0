// The save command: write the carried assets beside the program, rebuild the three glyph tables,
// remove the working maps and tell the user how it went.
#include <cstring>
#include <string>
#include <vector>

#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/Messages.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"
#include "util/Gbk.h"

BuildSettingsData BuildSettings = {};

namespace {

constexpr uint32_t kFontFileResource = 130;
constexpr uint32_t kCodeMapResource = 131;
constexpr uint32_t kVariantMapResource = 133;

struct PassPlan {
  int kind;
  int height;
};
constexpr PassPlan kPasses[3] = {{1, 20}, {2, 24}, {3, 64}};

// Writes one carried asset; a failure is described in plain words.
bool ExtractAsset(uint32_t identifier, const char* path, std::vector<std::string>& failures) {
  switch (ExtractDataResource(identifier, path)) {
    case 1: return true;
    case 0: failures.push_back("the program carries no data resource " + std::to_string(identifier)); return false;
    default: failures.push_back(std::string("could not write ") + PathForDisplay(path)); return false;
  }
}

// Copies the user's own font file into place after checking it is the game's font file.
bool CopyBaseFontFile(const char* base, const char* path, std::vector<std::string>& failures) {
  const std::string shown = PathForDisplay(base);
  const int32_t size = ReadFileBytes(base, nullptr, 0, 0);
  if (size == -1) {
    failures.push_back("cannot read the base font file " + shown);
    return false;
  }
  if (static_cast<uint32_t>(size) < fontfile::kFileSize) {
    failures.push_back(shown + " is not the game's font file (too short)");
    return false;
  }
  if (IsSameFile(base, path)) {
    failures.push_back(shown + " is the file the build writes; copy it elsewhere and name the copy");
    return false;
  }
  std::vector<uint8_t> contents(static_cast<size_t>(static_cast<uint32_t>(size)) + 4, 0);
  if (ReadFileBytes(base, contents.data(), 0, static_cast<uint32_t>(size)) != size) {
    failures.push_back("cannot read the base font file " + shown);
    return false;
  }
  if (fontfile::CodeCountOf(contents.data()) != fontfile::kCodeCount) {
    failures.push_back(shown + " is not the game's font file (wrong code count)");
    return false;
  }
  if (WriteFileBytes(path, contents.data(), 0, static_cast<uint32_t>(size), CREATE_ALWAYS) != size) {
    failures.push_back(std::string("could not write ") + PathForDisplay(path));
    return false;
  }
  return true;
}

void ShowOutcome(const FontBuildReport& report) {
  if (report.succeeded) {
    MessageBoxA(nullptr, messages::kBuildSucceeded, messages::kCongratulationsCaption, MB_OK);
    return;
  }
  std::string text = messages::kBuildFailed;
  for (const std::string& failure : report.failures) text += Utf8ToGbk(failure) + "\r\n";
  MessageBoxA(nullptr, text.c_str(), messages::kFailureCaption, MB_OK);
}

}  // namespace

int32_t ExtractDataResource(uint32_t identifier, const char* path) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(identifier), "DATA");
  if (resource == nullptr) return 0;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = LockResource(loaded);
  const DWORD size = SizeofResource(module, resource);
  int32_t result = -1;
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    if (bytes != nullptr && WriteFile(file, bytes, size, &written, nullptr) && written == size) result = 1;
    CloseHandle(file);
  }
  FreeResource(loaded);
  return result;
}

bool BuildPersonalFont(FontBuildReport* reportOut, const FontBuildOptions& options) {
  FontBuildReport local;
  FontBuildReport& report = reportOut != nullptr ? *reportOut : local;
  report = FontBuildReport{};

  if (strnlen(BuildSettings.FaceName, sizeof BuildSettings.FaceName) < 2) {
    report.refusedWithoutFace = true;
    MessageBoxA(nullptr, messages::kChooseFaceFirst, messages::kNoticeCaption, MB_OK);
    return false;
  }

  char fontPath[MAX_PATH];
  const bool pathsFit = BuildFilePath(fontPath, messages::kFontFileName) &&
                        BuildFilePath(BuildSettings.CodeMapPath, messages::kCodeMapFileName) &&
                        BuildFilePath(BuildSettings.VariantMapPath, messages::kVariantMapFileName);
  if (!pathsFit) {
    report.failures.push_back("the program's directory path is too long for the working files");
    ShowOutcome(report);
    return false;
  }
  report.fontFilePath = PathForDisplay(fontPath);

  bool ready = options.baseFontFile != nullptr ? CopyBaseFontFile(options.baseFontFile, fontPath, report.failures)
                                                : ExtractAsset(kFontFileResource, fontPath, report.failures);
  ready = ExtractAsset(kCodeMapResource, BuildSettings.CodeMapPath, report.failures) && ready;
  ready = ExtractAsset(kVariantMapResource, BuildSettings.VariantMapPath, report.failures) && ready;

  // Without all three inputs a pass could only work on a stale file; nothing is drawn then.
  if (ready) {
    for (size_t i = 0; i < 3; ++i) {
      BuildSettings.FontKind = kPasses[i].kind;
      BuildSettings.FontHeight = kPasses[i].height;
      if (!BuildGlyphTable(&report.tables[i])) {
        report.failures.push_back("glyph table " + std::to_string(kPasses[i].kind) + ": " + report.tables[i].failure);
      }
    }
  }

  DeleteFileA(BuildSettings.CodeMapPath);
  DeleteFileA(BuildSettings.VariantMapPath);

  report.succeeded = report.failures.empty();
  ShowOutcome(report);
  return report.succeeded;
}
