// Why a build failed, as data; the command line words it in English, the window in Chinese.
#pragma once

#include <cstdint>
#include <string>

enum class FailureKind {
  kNoFace,             // no face chosen
  kDirectoryUnusable,  // subject: the directory; systemError
  kNotRegularFile,     // subject: a path that names a directory, FIFO or device
  kPathTooLong,        // subject: the path
  kNoCarriedData,      // number: the resource identifier
  kWriteFailed,        // subject, systemError
  kReadFailed,         // subject, systemError
  kWrongFontFileSize,  // subject; number: its size. Not the game's font file
  kWrongCodeCount,     // subject; number: the count it holds. Not the game's font file
  kMapUnloadable,      // subject: the map's working file; table: 1 code map, 2 variant map
  kBadTableKind,       // table
  kFontCreation,       // subject: the face
  kDrawingContext,
  kNothingDrawn,       // table; subject: the face
  kReplaceFailed,      // subject: F_FONTJ.vlm; systemError
  kStopped,            // the build was asked to stop
  // ---- Refused faces ----
  kFaceNotInstalled,    // subject: the face (GBK); number 1: it was the fallback face
  kFaceWithoutChinese,  // subject: the face (GBK): none of the Chinese characters the build draws

  // ---- The player's own material ----
  kBadTableSetting,    // table; subject: "size" or "shift"; number: the value (as int64_t)
  kNotAFontFile,       // subject: a file that is no TrueType or OpenType font (or collection)
  kNoSuchFace,         // subject: the font file; table: the face index asked for; number: faces it has
  kFaceNameUnusable,   // subject: the font file, whose face has no name GBK can write
  kFontFileRefused,    // subject: the font file, which the system would not add
  kNoOriginal,         // subject: the original F_FONTJ.vlm.orig that is not there
  kOriginalExists,     // subject: the original, which another build kept meanwhile
  kFaceNameBlank,      // subject: the font file, whose face's family name is empty or only blanks
  kFaceNameWithNul,    // subject: the font file, whose face's family name holds a NUL character
};

struct BuildFailure {
  FailureKind kind;
  std::string subject = {};  // a path in the platform's bytes, or a GBK face name
  uint32_t systemError = 0;
  int table = 0;
  uint64_t number = 0;
};

// One line in plain English (UTF-8), with the system's reason where there is one.
std::string DescribeFailure(const BuildFailure& failure);
// The same in Chinese, as GBK bytes for the window's message box.
std::string DescribeFailureGbk(const BuildFailure& failure);

// The reason behind a system error code, in plain words: English, or Chinese (UTF-8).
std::string SystemErrorWords(uint32_t code);
std::string SystemErrorWordsChinese(uint32_t code);
