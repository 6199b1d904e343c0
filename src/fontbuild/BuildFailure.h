// Why a build failed, as data, and the one table that words each kind: in English for the command line
// and in Chinese for the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fontbuild/TableOptions.h"

enum class FailureKind {
  kNoFace,             // no face chosen
  kDirectoryUnusable,  // subject: the directory; systemError
  kNotRegularFile,     // subject: a path that names a directory, FIFO or device
  kPathTooLong,        // subject: the path
  kNoCarriedData,      // resource
  kWriteFailed,        // subject, systemError
  kReadFailed,         // subject, systemError
  kWrongFontFileSize,  // subject; fileSize. Not the game's font file
  kWrongCodeCount,     // subject; codeCount: the count it holds. Not the game's font file
  kMapUnloadable,      // subject: the map's working file; isVariantMap
  kBadTableKind,       // table
  kFontCreation,       // subject: the face
  kDrawingContext,
  kNothingDrawn,   // table; subject: the face
  kReplaceFailed,  // subject: F_FONTJ.vlm; systemError
  kStopped,        // the build was asked to stop
  // ---- Refused faces ----
  kFaceNotInstalled,    // subject: the face (GBK); isFallback; closestNames
  kFaceWithoutChinese,  // subject: the face (GBK): none of the Chinese characters the build draws

  // ---- The player's own material ----
  kBadTableSetting,   // table; setting; settingValue
  kNotAFontFile,      // subject: a file that is no TrueType or OpenType font (or collection)
  kNoSuchFace,        // subject: the font file; faceIndex: the face asked for; faceCount
  kFaceNameUnusable,  // subject: the font file, whose face has no name GBK can write
  kFontFileRefused,   // subject: the font file, which the system would not add
  kNoOriginal,        // subject: the original F_FONTJ.vlm.orig that is not there
  kOriginalExists,    // subject: the original, which another build kept meanwhile
  kFaceNameBlank,     // subject: the font file, whose face's family name is empty or only blanks
  kFaceNameWithNul,   // subject: the font file, whose face's family name holds a NUL character
  kNotTheGamesOwn,    // subject: a game folder's F_FONTJ.vlm that this tool made, with no original kept
  kFaceReplaced,      // subject: the face (GBK); replacedBy: the face the system serves in its place
  kFolderTooLong,     // subject: a folder too long to build in; folderLimit
  kRefusedName,       // subject: an output path; refusedName: its part the system would take for another
  // ---- The game folder's state (fontbuild/GameFolderState.h) ----
  kNoGameFile,           // subject: a folder with neither F_FONTJ.vlm nor a kept original
  kIsLink,               // subject: a file of the game folder that is a link, which the tool never follows
  kOriginalMadeByTool,   // subject: F_FONTJ.vlm.orig, which this tool made: no original of the game's
  kOriginalNotRecorded,  // subject: F_FONTJ.vlm.orig, not the original the tool's record names
  kRecordInTheWay,       // subject: a file of the user's at the record's name, left alone
  kPreviousInTheWay,     // subject: a file of the user's at F_FONTJ.vlm.orig.previous, left alone
  kChangedSinceInstall,  // subject: F_FONTJ.vlm, neither the tool's build nor the original (a game update)
  // ---- What a build drew ----
  kTableBlanked,  // table; subject: the face; adjustment; blankCells of drawnCells came out without ink
  // A new kind goes above this line, and into BuildFailure.cpp's table of wordings.
};
inline constexpr int kFailureKindCount = static_cast<int>(FailureKind::kTableBlanked) + 1;

// Built with named fields, those its kind uses: {.kind = FailureKind::kReadFailed, .subject = path,
// .systemError = GetLastError()}.
struct BuildFailure {
  FailureKind kind;
  std::string subject = {};  // a path in the platform's bytes, or a GBK face name
  uint32_t systemError = 0;  // the system's reason, when there is one
  int table = 0;             // the glyph table (FontKind) concerned
  // ---- What some kinds tell besides ----
  uint64_t fileSize = 0;      // the size of a file that is not the game's font file
  uint32_t codeCount = 0;     // the code count of a file that is not the game's font file
  uint32_t resource = 0;      // the carried data resource that is missing
  bool isVariantMap = false;  // the map that would not load is the variant map
  const char* setting = "";   // the table setting refused: "size", "shift", "contrast" or "weight"
  int64_t settingValue = 0;   // its value
  int faceIndex = 0;          // the face of a font file asked for
  uint32_t faceCount = 0;     // the faces that file holds
  bool isFallback = false;    // the face not installed is the fallback face
  uint32_t folderLimit = 0;   // the characters a folder's path may have for a build in it
  uint32_t folderLimitChinese = 0;  // the same when they are all Chinese
  std::string refusedName = {};     // a device name, or a name ending in a blank or dot
  // UTF-8: the installed Chinese faces nearest to a face not installed, nearest first.
  std::vector<std::string> closestNames = {};
  std::string replacedBy = {};  // UTF-8: the face the system serves in place of the one asked for
  TableOptions adjustment = {};  // the table's size, shift, contrast and weight as the player set them
  uint32_t blankCells = 0;       // the cells drawn without ink, of
  uint32_t drawnCells = 0;       // the cells drawn whose characters have ink
};

// The languages a failure is worded in.
enum class Wording { kEnglish, kChinese };

// One line in that language (UTF-8), with the system's reason where there is one.
std::string DescribeFailureIn(const BuildFailure& failure, Wording wording);

// One line in plain English (UTF-8), with the system's reason where there is one.
std::string DescribeFailure(const BuildFailure& failure);
// The same in Chinese, as GBK bytes for the window's message box.
std::string DescribeFailureGbk(const BuildFailure& failure);

// The reason behind a system error code, in plain words: English, or Chinese (UTF-8).
std::string SystemErrorWords(uint32_t code);
std::string SystemErrorWordsChinese(uint32_t code);
