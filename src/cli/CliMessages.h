// Every text velmora-fontbuild prints, in English and in Chinese: one table (CliMessages.cpp), from which
// the messages, the report and the help all come. The build's failures are worded by
// fontbuild/BuildFailure's table; the window's Chinese texts are reused where they say the same.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/MessageFill.h"

enum class Message : uint8_t {
  // ---- Usage and help ----
  kTryHelp,
  kUsageHead,
  kUsageTail,
  // ---- What each option does, for the help (a line break goes on in the help's column) ----
  kHelpFace,
  kHelpFontFile,
  kHelpFaceIndex,
  kHelpDir,
  kHelpBase,
  kHelpInstall,
  kHelpRestore,
  kHelpForce,
  kHelpStatus,
  kHelpPreview,
  kHelpGallery,
  kHelpSample,
  kHelpTable,
  kHelpInspect,
  kHelpListFaces,
  kHelpFindGame,
  kHelpSize,
  kHelpShift,
  kHelpContrast,
  kHelpWeight,
  kHelpQuiet,
  kHelpBold,
  kHelpItalic,
  kHelpFallback,
  kHelpFallbackMatch,
  kHelpVerbose,
  kHelpHelp,
  kHelpVersion,
  // ---- Wrong usage ----
  kUnknownOption,
  kNeedsValue,
  kEmptyValue,
  kGivenTwice,
  kExcludeEachOther,
  kRestoreAlone,
  kStatusAlone,
  kInspectAlone,
  kGalleryBuildsNothing,
  kNeedsOption,
  kOr,
  kFaceRequired,
  kBadFaceIndex,
  kSampleTooLong,
  kBadTableItem,
  kNoSuchTable,
  kTableValueOutside,
  kTableTwice,
  kBadGalleryTable,
  kBadFallbackMatch,
  kBadFaceName,
  kBadFallbackName,
  kNoCurrentDirectory,
  kInstallNotFolder,
  kRestoreNotFolder,
  kCannotMakeDirectory,
  kPreviewIsFontFile,
  kPreviewIsOriginal,
  kPreviewIsBase,
  kPreviewIsInspectFile,
  kPreviewNotRegular,
  kListFacesHint,
  // ---- The build's report ----
  kReportFace,
  kReportFaceOfFile,
  kReportDrawnWith,
  kInstalledFaceWon,
  kVerticalFace,
  kReportStyle,
  kFaceLacks,
  kOtherFaces,
  kSupplierFace,
  kVerboseListsThem,
  kListFollows,
  kReportTable,
  kFromFallback,
  kFaceCount,
  kSupplierFaceCount,
  kFallbackMatched,
  kListSeparator,
  kNoFaceHas,
  kOriginalKept,
  kStartedFrom,
  kTime,
  kFontFile,
  kPreview,
  kPreviewTableLabel,
  kInspectTableLabel,
  kGallery,
  kGalleryCurrentFont,
  kGalleryLacks,
  kGalleryLegend,
  kGalleryFacesLeftOut,
  kGalleryRowsLeftOut,
  kRestored,
  kAlreadyOriginal,
  kRestoreForceHint,
  kOriginalRenewed,
  kRecordNotWritten,
  // ---- What --status says ----
  kStatusOriginal,
  kStatusInstalled,
  kStatusInstalledUnrecorded,
  kStatusChanged,
  kStatusChangedRefused,
  kStatusGameFileMissing,
  kStatusNotUsable,
  kStatusNote,
  kChoiceTable,
  kChoiceFallback,
  kProgressTable,
  kSampleMissing,
  // ---- Failures besides the build's own (fontbuild/BuildFailure.h words those) ----
  kStdoutFailed,
  kCannotRead,
  kCannotWrite,
  kLeftAsItWas,
  kPreviewFailed,
  kNoChineseFace,
  kSheetFileTooShort,
  kSheetNothingToShow,
  kSheetSlotOutside,
  // ---- The game folder search ----
  kNoGameFound,
  kGameSearchCutShort,
  kNoGameFoundWindows,
  kCount
};

// A message's two wordings, both UTF-8. Placeholders
// ({name}) are the same in both.
struct MessageWordings {
  Message message;
  const char* english;
  const char* chinese;
};


const MessageWordings& WordingsOf(Message message);

// The language the command line speaks: English until the program sets it from the user's language.
void SetCliWording(Wording wording);
Wording CliWording();

// The message in that language (or the one given), as UTF-8, its placeholders filled.
std::string Text(Message message, std::initializer_list<MessageArgument> arguments = {});
std::string TextIn(Wording wording, Message message, std::initializer_list<MessageArgument> arguments = {});
