#include "app/PersonalFontBuild.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/BuildDirectory.h"
#include "app/BuildSettings.h"
#include "app/SaveCommand.h"
#include "app/WindowState.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/Messages.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"

namespace {

void CopyBounded(char* out, size_t capacity, const std::string& text) {
  std::memset(out, 0, capacity);
  std::memcpy(out, text.data(), std::min(text.size(), capacity - 1));
}

// The choice the one BuildSettings of the run holds (its face name GBK), for a save beside the program.
BuildChoice ChoiceOfBuildSettings(const BuildSettingsData& settings) {
  BuildChoice choice;
  choice.face =
      GbkToUtf8(std::string(settings.FaceName, strnlen(settings.FaceName, sizeof settings.FaceName)));
  choice.bold = IsBoldWeight(settings.Weight);
  choice.italic = settings.Italic != 0;
  choice.fontFile.assign(settings.FontFile, strnlen(settings.FontFile, sizeof settings.FontFile));
  choice.faceIndex = settings.FontFileIndex;
  choice.base.assign(settings.BaseFontFile, strnlen(settings.BaseFontFile, sizeof settings.BaseFontFile));
  return choice;
}

// The short success text of the one-call form; a failure says what failed and why, as the window's save does.
void ShowOutcome(const FontBuildReport& report) {
  if (report.succeeded) {
    MessageBoxA(nullptr, Utf8ToGbk(messages::kBuildSucceeded).c_str(),
                Utf8ToGbk(messages::kCongratulationsCaption).c_str(), MB_OK);
    return;
  }
  MessageBoxA(nullptr, Utf8ToGbk(SaveResultText(report, WindowState{})).c_str(),
              Utf8ToGbk(messages::kFailureCaption).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

bool BuildPersonalFont(FontBuildReport* reportOut) {
  FontBuildReport local;
  FontBuildReport& report = reportOut != nullptr ? *reportOut : local;
  report = FontBuildReport{};

  if (strnlen(BuildSettings.FaceName, sizeof BuildSettings.FaceName) < kMinFaceNameBytes) {
    report.failures.push_back({.kind = FailureKind::kNoFace});
    MessageBoxA(nullptr, Utf8ToGbk(messages::kChooseFaceFirst).c_str(),
                Utf8ToGbk(messages::kNoticeCaption).c_str(), MB_OK);
    return false;
  }
  WindowState besideTheProgram;
  besideTheProgram.choice = ChoiceOfBuildSettings(BuildSettings);
  if (!WindowBuildDirectory(&besideTheProgram.programDirectory)) {
    report.failures.push_back({.kind = FailureKind::kPathTooLong, .subject = fontfile::kFontFileName});
  } else {
    report = BuildFont(SaveRequest(besideTheProgram));
  }
  // The settings hold what the last pass used (the 64-pixel table) and the map files' paths, as three
  // passes run in turn leave them.
  BuildSettings.FontKind = fontfile::kGlyphTables[2].kind;
  BuildSettings.FontHeight = static_cast<int>(fontfile::kGlyphTables[2].cellPixels);
  CopyBounded(BuildSettings.CodeMapPath, sizeof BuildSettings.CodeMapPath, report.codeMapPath);
  CopyBounded(BuildSettings.VariantMapPath, sizeof BuildSettings.VariantMapPath, report.variantMapPath);
  ShowOutcome(report);
  return report.succeeded;
}
