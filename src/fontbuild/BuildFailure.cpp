/*
 * Puts a BuildFailure into one message for the player, in English or Chinese. DescribeFailureIn
 * finds the failure's kind in a table whose rows hold two functions, one per language, and calls
 * the one asked for; these join fixed words with the failure's fields through the small helpers
 * above the table. System error codes are worded separately: a list of plain phrases is tried
 * first, then the system's own text. The message is assembled in UTF-8, and DescribeFailureGbk
 * converts the finished Chinese one. Nothing is kept here between calls, so they need no order.
 */
#include "fontbuild/BuildFailure.h"

#include <cstring>

#include "fontbuild/ChoiceWords.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/InstallRecord.h"
#include "platform/Paths.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "util/OutputPaths.h"
#include "util/VisibleText.h"

namespace {

// The phrases have no capital at the start and no full stop at the end, because Reason and
// ReasonChinese put them after a colon in the middle of a sentence.
struct ErrorWords {
  uint32_t code;
  const char* english;
  const char* chinese;
};

// Codes that mean the same to a player share their words, such as the two for a full disk. A code
// that is not listed is not an error: it falls through to SystemText.
constexpr ErrorWords kErrorWords[] = {
    {ERROR_FILE_NOT_FOUND, "no such file or folder", "找不到该文件或文件夹"},
    {ERROR_PATH_NOT_FOUND, "no such folder", "找不到该文件夹"},
    {ERROR_ALREADY_EXISTS, "a file of that name is in the way", "已有同名的文件"},
    {ERROR_ACCESS_DENIED, "permission denied", "没有权限"},
    {ERROR_NOT_ENOUGH_MEMORY, "not enough memory", "内存不足"},
    {ERROR_WRITE_PROTECT, "the disk is read-only", "磁盘是只读的"},
    {ERROR_SHARING_VIOLATION, "the file is in use by another program", "文件正被其他程序使用"},
    {ERROR_LOCK_VIOLATION, "the file is in use by another program", "文件正被其他程序使用"},
    {ERROR_HANDLE_DISK_FULL, "no space left on the disk", "磁盘空间不足"},
    {ERROR_DISK_FULL, "no space left on the disk", "磁盘空间不足"},
    {ERROR_BAD_FILE_TYPE, "not a regular file", "不是普通文件"},
    {ERROR_FILE_TOO_LARGE, "the file is larger than the system allows", "文件超过了系统允许的大小"},
    {ERROR_DIRECTORY, "it is a folder, not a file", "这是文件夹，不是文件"},
    {ERROR_IO_DEVICE, "the disk could not be read or written (input/output error)", "磁盘读写出错"},
};

// Null means that the code has no phrase of its own; both callers then turn to SystemText.
const ErrorWords* FindWords(uint32_t code) {
  for (const ErrorWords& words : kErrorWords) {
    if (words.code == code) return &words;
  }
  return nullptr;
}

// The fallback for codes without a phrase in kErrorWords. It does not return an empty text on
// Windows: when the system has no words, the code's number stands in.
std::string SystemText(uint32_t code) {
#ifdef _WIN32
  // The system's words in its UI language, through UTF-16: the ANSI code page may not write them.
  wchar_t buffer[512] = {};
  // System messages can contain placeholders such as %1. No arguments are passed, so
  // IGNORE_INSERTS is needed to leave them as they are. The size is given in characters, 512, not
  // in bytes.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      buffer, sizeof buffer / sizeof buffer[0], nullptr);
  // On failure the length is 0, which gives an empty text and leads to the numbered wording below.
  // Otherwise the line break and full stop at the end go, so that more words can follow: "Access
  // is denied.\r\n" becomes "Access is denied".
  std::string text = Utf8FromWide(std::wstring_view(buffer, length));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
  return text.empty() ? "system error " + std::to_string(code) : text;
#else
  // The bit marks a code that carries an errno value. It has to be cleared first, since strerror
  // knows the bare number only.
  if (code & kPosixErrorBit) return std::strerror(static_cast<int>(code & ~kPosixErrorBit));
  return "system error " + std::to_string(code);
#endif
}

// The record's path beside a kept original.
std::string RecordBesideOriginal(const std::string& original) {
  // Takes the path of the original file itself, not of its folder: the last part is cut off before
  // the record's name is added.
  return RecordFilePathIn(FolderOfPath(original));
}

// A file another program may hold open: on Windows the game, while it runs, keeps its font file so,
// and replacing it is then refused as a sharing violation or as access denied.
bool InUse(uint32_t systemError) {
#ifdef _WIN32
  if (systemError == ERROR_ACCESS_DENIED) return true;
#endif
  // These two count on every platform. Access denied counts on Windows alone; elsewhere it gets no
  // advice about closing the game.
  return systemError == ERROR_SHARING_VIOLATION || systemError == ERROR_LOCK_VIOLATION;
}

// Paths (VisiblePath) and face names come from outside: shown with their control characters made visible.
std::string Face(const BuildFailure& f) { return VisibleText(GbkToUtf8(f.subject)); }

// The word for a file that was in use, whichever operation the game's hold refused.
std::string CloseTheGame(const BuildFailure& f) {
  // Brings its own separator, so it can be appended directly after Reason and vanishes without a
  // trace when the file was not in use.
  return InUse(f.systemError) ? "; if the game is running, close it and try again" : "";
}
std::string CloseTheGameChinese(const BuildFailure& f) {
  // Begins with the full stop that ends the sentence before it, and so must come last in a
  // message.
  return InUse(f.systemError) ? "。如果游戏正在运行，请先关闭游戏再试" : "";
}
// For unsigned values. A table's number is an int and goes through std::to_string directly: -1
// passed here would read 18446744073709551615.
std::string Number(uint64_t value) {
  return std::to_string(value);
}

// A kind without a glyph table is still named by its number. With cells of 20 pixels the result is
// "table N (20 px)", without a table just "table N".
std::string TableName(int table) {
  const fontfile::GlyphTable* glyphs = fontfile::GlyphTableForKind(table);
  return "table " + std::to_string(table) +
         (glyphs != nullptr ? " (" + std::to_string(glyphs->cellPixels) + " px)" : std::string());
}
// A table setting's name in the Chinese wording.
std::string SettingWordsZh(const std::string& setting) {
  // The names compared are the same English words that the English message prints as they are. Any
  // other name gets the words for stroke weight, so a further setting needs its own line before
  // that return.
  if (setting == "size") return "字号";
  if (setting == "shift") return "位移";
  if (setting == "contrast") return "对比度";
  return "笔画粗细";
}
std::string TablePixels(int table) {
  const fontfile::GlyphTable* glyphs = fontfile::GlyphTableForKind(table);
  // The question mark keeps the sentence readable when the kind has no glyph table.
  return glyphs != nullptr ? std::to_string(glyphs->cellPixels) : std::string("?");
}

// How the player adjusted the failure's table, without the leading separator: "20 px down", "下移 20 像素";
// empty when it is drawn as it comes.
std::string AdjustmentWords(const BuildFailure& f, Wording wording) {
  // TableChangeWords can begin with the separator it uses for joining lists, which would look
  // wrong inside brackets. Searching backwards from position 0 finds the separator only at the
  // very start, so ", 20 px down" becomes "20 px down". The Chinese comma is several bytes long in
  // UTF-8, hence the erase by the separator's size.
  std::string words = TableChangeWords(f.adjustment, wording);
  const std::string separator = wording == Wording::kChinese ? "，" : ", ";
  if (words.rfind(separator, 0) == 0) words.erase(0, separator.size());
  return words;
}

// ": reason" and "：理由", when the system gave one.
std::string Reason(const BuildFailure& f) {
  // A systemError of 0 means that no reason is known; the message then ends without a colon.
  return f.systemError != 0 ? ": " + SystemErrorWords(f.systemError) : "";
}
std::string ReasonChinese(const BuildFailure& f) {
  return f.systemError != 0 ? "：" + SystemErrorWordsChinese(f.systemError) : "";
}

// Each name quoted, the quotes and the separator those of the language: "A", "B" or “A”、“B”.
std::string Names(const std::vector<std::string>& names, Wording wording) {
  // An empty list gives an empty text without quotes, so a caller that introduces the names with
  // words has to test for that first. Unlike in Face, the names are not converted from GBK here.
  const bool chinese = wording == Wording::kChinese;
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += chinese ? "、" : ", ";
    list += (chinese ? "“" : "\"") + VisibleText(name) + (chinese ? "”" : "\"");
  }
  return list;
}

using Words = std::string (*)(const BuildFailure&);

// Each kind of failure in both wordings: the command line's and the window's.
struct FailureWords {
  FailureKind kind;
  Words english;
  Words chinese;
};

// What subject holds depends on the kind: a path is shown through VisiblePath, a face's name
// through Face, which first converts it from GBK. Mixing the two up would garble the text. The
// functions are lambdas without captures, which is what lets them become plain pointers; those
// that return a bare literal must state std::string as their result, or their type would not match
// Words.
constexpr FailureWords kFailureWords[] = {
    {FailureKind::kNoFace, [](const BuildFailure&) -> std::string { return "no face was chosen"; },
     [](const BuildFailure&) -> std::string { return "还没有选择字体"; }},
    {FailureKind::kDirectoryUnusable,
     [](const BuildFailure& f) { return "cannot work in the folder " + VisiblePath(f.subject) + Reason(f); },
     [](const BuildFailure& f) {
       return "无法在文件夹 " + VisiblePath(f.subject) + " 中工作" + ReasonChinese(f);
     }},
    {FailureKind::kNotRegularFile,
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " is not a regular file"; },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 不是普通文件"; }},
    {FailureKind::kPathTooLong,
     [](const BuildFailure& f) { return "the path " + VisiblePath(f.subject) + " is too long"; },
     [](const BuildFailure& f) { return "路径 " + VisiblePath(f.subject) + " 太长"; }},
    {FailureKind::kNoCarriedData,
     [](const BuildFailure& f) {
       // The resource's number is kept in both wordings, so that a player's report tells which
       // piece of data was not found.
       return "the program carries no data resource " + Number(f.resource) + "; it is damaged";
     },
     [](const BuildFailure& f) { return "程序缺少内置数据 " + Number(f.resource) + "，程序文件可能已损坏"; }},
    {FailureKind::kWriteFailed,
     [](const BuildFailure& f) {
       // The order matters: path, reason, advice. For a sharing violation the end reads ": the
       // file is in use by another program; if the game is running, close it and try again". With
       // systemError 0 both additions are empty.
       return "could not write " + VisiblePath(f.subject) + Reason(f) + CloseTheGame(f);
     },
     [](const BuildFailure& f) {
       // The same order in Chinese, where the advice starts a new sentence after the reason.
       return "无法写入 " + VisiblePath(f.subject) + ReasonChinese(f) + CloseTheGameChinese(f);
     }},
    {FailureKind::kReadFailed,
     [](const BuildFailure& f) {
       return "could not read " + VisiblePath(f.subject) + Reason(f) + CloseTheGame(f);
     },
     [](const BuildFailure& f) {
       return "无法读取 " + VisiblePath(f.subject) + ReasonChinese(f) + CloseTheGameChinese(f);
     }},
    {FailureKind::kWrongFontFileSize,
     [](const BuildFailure& f) {
       // The English wording shows the size found and the size expected. The Chinese one leaves
       // the numbers out and is the same as for kWrongCodeCount, so only the English message tells
       // the two apart.
       return VisiblePath(f.subject) + " is not the game's font file (" + Number(f.fileSize) +
              " bytes, not " + Number(fontfile::kFileSize) + ")";
     },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 不是游戏的字体文件"; }},
    {FailureKind::kWrongCodeCount,
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " is not the game's font file (code count " + Number(f.codeCount) +
              ", not " + Number(fontfile::kCodeCount) + ")";
     },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 不是游戏的字体文件"; }},
    {FailureKind::kMapUnloadable,
     [](const BuildFailure& f) {
       // The first literal is wrapped in std::string because two plain literals cannot be joined
       // with +.
       return std::string("the ") + (f.isVariantMap ? "variant map" : "code map") +
              " could not be loaded from " + VisiblePath(f.subject);
     },
     [](const BuildFailure& f) {
       return std::string("无法载入") + (f.isVariantMap ? "异体字表" : "编码表") + " " +
              VisiblePath(f.subject);
     }},
    {FailureKind::kBadTableKind,
     [](const BuildFailure& f) { return "there is no glyph table " + std::to_string(f.table); },
     [](const BuildFailure& f) { return "没有第 " + std::to_string(f.table) + " 个字形表"; }},
    {FailureKind::kFontCreation,
     [](const BuildFailure& f) { return "the face " + Face(f) + " could not be created"; },
     [](const BuildFailure& f) { return "无法创建字体 " + Face(f); }},
    {FailureKind::kDrawingContext,
     [](const BuildFailure&) -> std::string { return "no drawing context could be created"; },
     [](const BuildFailure&) -> std::string { return "无法创建绘图环境"; }},
    {FailureKind::kNothingDrawn,
     [](const BuildFailure& f) {
       // The English message names the table by number and pixel size, the Chinese one by pixel
       // size alone.
       return "not one glyph of " + TableName(f.table) + " could be drawn with " + Face(f);
     },
     [](const BuildFailure& f) {
       return "用字体 " + Face(f) + " 连一个 " + TablePixels(f.table) + " 像素的字也画不出来";
     }},
    {FailureKind::kReplaceFailed,
     [](const BuildFailure& f) {
       return "could not replace " + VisiblePath(f.subject) + Reason(f) + CloseTheGame(f);
     },
     [](const BuildFailure& f) {
       return "无法替换 " + VisiblePath(f.subject) + ReasonChinese(f) + CloseTheGameChinese(f);
     }},
    {FailureKind::kStopped,
     [](const BuildFailure&) -> std::string { return "the build was stopped before it finished"; },
     [](const BuildFailure&) -> std::string { return "制作在完成前被中止"; }},
    {FailureKind::kFaceNotInstalled,
     [](const BuildFailure& f) {
       // One kind serves the chosen face and the fallback; isFallback picks the opening words. The
       // suggestions are added only when there are some: with A and B the message ends in: the
       // closest installed Chinese faces are "A", "B".
       return std::string(f.isFallback ? "the fallback face " : "the face ") + Face(f) + " is not installed" +
              (f.closestNames.empty()
                   ? ""
                   : "; the closest installed Chinese faces are " + Names(f.closestNames, Wording::kEnglish));
     },
     [](const BuildFailure& f) {
       return std::string(f.isFallback ? "补字字体 " : "字体 ") + Face(f) + " 没有安装" +
              (f.closestNames.empty() ? "" : "。最接近的已安装中文字体：" + Names(f.closestNames, Wording::kChinese));
     }},
    {FailureKind::kFaceWithoutChinese,
     [](const BuildFailure& f) {
       return "the face " + Face(f) + " has none of the Chinese characters the game uses";
     },
     [](const BuildFailure& f) { return "字体 " + Face(f) + " 没有游戏所用的汉字"; }},
    {FailureKind::kBadTableSetting,
     [](const BuildFailure& f) {
       return "the " + std::string(f.setting) + " " + std::to_string(f.settingValue) +
              " is not allowed for " + TableName(f.table);
     },
     [](const BuildFailure& f) {
       // SettingWordsZh translates the setting by comparing its English name, so a name spelled
       // differently where the failure is made would change the Chinese message.
       return "第 " + std::to_string(f.table) + " 个字形表不能用" +
              SettingWordsZh(f.setting) + " " + std::to_string(f.settingValue);
     }},
    {FailureKind::kNotAFontFile,
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " is not a font file (TrueType or OpenType: .ttf, .otf, .ttc, .otc)";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " 不是字体文件（应为 .ttf、.otf、.ttc 或 .otc）";
     }},
    {FailureKind::kNoSuchFace,
     [](const BuildFailure& f) {
       // Counted from 1, as the window and the reports count a collection's faces.
       return VisiblePath(f.subject) + " has no face " + Number(static_cast<uint64_t>(f.faceIndex) + 1) +
              " (it holds only " + Number(f.faceCount) + (f.faceCount == 1 ? " face)" : " faces)");
     },
     [](const BuildFailure& f) {
       // The index is widened to 64 bits before 1 is added, so the sum cannot overflow a narrower
       // type. Index 2 in a file of 2 faces is reported as face 3 of only 2.
       return VisiblePath(f.subject) + " 中没有第 " + Number(static_cast<uint64_t>(f.faceIndex) + 1) +
              " 个字体（只有 " + Number(f.faceCount) + " 个）";
     }},
    {FailureKind::kFaceNameUnusable,
     [](const BuildFailure& f) {
       // The subject is the font file's path, since the name itself is what cannot be used. The
       // limits are written out in the text and must be changed by hand if the accepted lengths
       // change.
       return "the face in " + VisiblePath(f.subject) +
              " has no name a build can use (2 to 255 bytes in GBK)";
     },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 中的字体名称无法使用"; }},
    {FailureKind::kFontFileRefused,
     [](const BuildFailure& f) {
       return "the system would not load the font file " + VisiblePath(f.subject);
     },
     [](const BuildFailure& f) { return "系统无法载入字体文件 " + VisiblePath(f.subject); }},
    {FailureKind::kNoOriginal,
     [](const BuildFailure& f) {
       return "there is no original " + VisiblePath(f.subject) +
              " to go back to (the tool keeps it at its first install)";
     },
     [](const BuildFailure& f) { return "没有可以恢复的原版字体 " + VisiblePath(f.subject); }},
    {FailureKind::kOriginalExists,
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " appeared meanwhile; it was left as it was";
     },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 已由另一次制作保留，没有改动"; }},
    {FailureKind::kFaceNameBlank,
     [](const BuildFailure& f) {
       return "the face in " + VisiblePath(f.subject) + " has an empty family name";
     },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 中的字体名称是空的"; }},
    {FailureKind::kFaceNameWithNul,
     [](const BuildFailure& f) {
       return "the face in " + VisiblePath(f.subject) + " has a family name with a NUL character in it";
     },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 中的字体名称含有空字符（NUL）"; }},
    {FailureKind::kNotTheGamesOwn,
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) +
              " was made by this tool, not the game's own font file, and no original is kept " +
              "beside it: put the game's own F_FONTJ.vlm back there first";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) +
              " 是本工具做的，不是游戏原版的字体文件，旁边也没有保留原版：请先把游戏原版的 " +
              "F_FONTJ.vlm 放回这个文件夹";
     }},
    {FailureKind::kFaceReplaced,
     [](const BuildFailure& f) {
       // Two names from different fields: Face converts the subject from GBK, while replacedBy is
       // shown without a conversion.
       return "the system draws another face (" + VisibleText(f.replacedBy) + ") whenever the face " + Face(f) +
              " is asked for, in every character set it declares, so it cannot be used";
     },
     [](const BuildFailure& f) {
       return "系统每次都用另一个字体（" + VisibleText(f.replacedBy) + "）代替字体 " + Face(f) + "，无法用它制作字体";
     }},
    {FailureKind::kFolderTooLong,
     [](const BuildFailure& f) {
       // Both limits come with the failure and are not computed here, so the message follows
       // whatever the build enforced.
       return "the folder " + VisiblePath(f.subject) +
              " is too long for a build: a folder's path may have at most " + Number(f.folderLimit) +
              " characters (" + Number(f.folderLimitChinese) + " if they are Chinese)";
     },
     [](const BuildFailure& f) {
       return "文件夹 " + VisiblePath(f.subject) + " 的路径太长，无法在里面制作：路径最多 " +
              Number(f.folderLimit) + " 个字符（全是汉字时最多 " + Number(f.folderLimitChinese) + " 个）";
     }},
    {FailureKind::kRefusedName,
     [](const BuildFailure& f) {
       // The name is quoted apart from the path, which makes a blank at its end visible. The
       // failure does not say why the name was refused, so it is tested again here: a device name
       // gets the first wording, and whatever else was refused is described as ending in a blank
       // or a dot. A further ground for refusal would need its own branch in both languages.
       return VisiblePath(f.subject) + " cannot be written under that name: \"" + VisibleText(f.refusedName) +
              "\" " +
              (IsWindowsDeviceName(f.refusedName) ? "is a device name of Windows (CON, NUL, COM1, …)"
                                                  : "ends in a blank or a dot, which Windows drops");
     },
     [](const BuildFailure& f) {
       return "无法用这个名字写入 " + VisiblePath(f.subject) + "：“" + VisibleText(f.refusedName) + "”" +
              (IsWindowsDeviceName(f.refusedName) ? "是 Windows 的设备名（CON、NUL、COM1 等）"
                                                  : "以空格或句点结尾，Windows 会把它去掉");
     }},
    {FailureKind::kNoGameFile,
     [](const BuildFailure& f) {
       // The subject is the folder here, whereas for kNoOriginal it is the path of the original
       // that was looked for.
       return "there is no F_FONTJ.vlm in " + VisiblePath(f.subject) + ", and no original kept there";
     },
     [](const BuildFailure& f) { return VisiblePath(f.subject) + " 里没有 F_FONTJ.vlm，也没有保留的原版"; }},
    {FailureKind::kIsLink,
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " is a link; the tool follows no link in a game folder";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " 是一个链接，本工具不会沿着游戏文件夹里的链接去读写";
     }},
    {FailureKind::kOriginalMadeByTool,
     [](const BuildFailure& f) {
       // This is about the kept original; kNotTheGamesOwn is about the game's font file with no
       // original beside it. That is why the advice here has a second step, removing the file.
       return VisiblePath(f.subject) +
              " was made by this tool, so it is not the game's original: put the game's own " +
              "F_FONTJ.vlm back (for example by checking the game's files) and remove it";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) +
              " 是本工具做的，不是游戏的原版：请先放回游戏原版的 F_FONTJ.vlm（例如校验游戏文件），" +
              "再移走它";
     }},
    {FailureKind::kOriginalNotRecorded,
     [](const BuildFailure& f) {
       // Two files are involved: the original in subject and the record that lies beside it, whose
       // path is derived from the subject. Deleting the record alone makes the tool accept the
       // file as the original, so the message ties that step to the file being the game's own.
       // Otherwise the game's file has to be back before both are deleted.
       return VisiblePath(f.subject) + " is not the original this tool kept (its record names another file). " +
              "If it is the game's own font file, delete " + VisiblePath(RecordBesideOriginal(f.subject)) +
              " and the tool keeps it as the original; if not, have the game's files checked to get its own " +
              "F_FONTJ.vlm back, then delete both";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " 不是本工具当初保留的原版（与记录不符）。如果它是游戏的原版字体，删除 " +
              VisiblePath(RecordBesideOriginal(f.subject)) +
              "，本工具就把它当作原版；如果不是，请先校验游戏文件取回游戏自己的 F_FONTJ.vlm，再把这两个文件都删除";
     }},
    {FailureKind::kRecordInTheWay,
     [](const BuildFailure& f) {
       // One kind covers two cases, a thing that is no regular file and a file with other
       // contents, so the words in brackets name both.
       return VisiblePath(f.subject) +
              " is not this tool's record (not a regular file, or not a record); it was left " +
              "alone: move it elsewhere and try again";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " 不是本工具的记录（不是普通文件，或不是记录），没有改动它：请把它移走再试";
     }},
    {FailureKind::kPreviousInTheWay,
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) +
              " is not an original this tool kept (not a regular file, or not a game font " +
              "file); it was left alone: move it elsewhere and try again";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) +
              " 不是本工具保留的原版（不是普通文件，或不是游戏字体文件），没有改动它：请把它移走再试";
     }},
    {FailureKind::kChangedSinceInstall,
     [](const BuildFailure& f) {
       // States the change and its likely cause, but unlike its neighbours gives the player no
       // step to take.
       return VisiblePath(f.subject) +
              " has changed since this tool installed its font (most likely a game update)";
     },
     [](const BuildFailure& f) {
       return VisiblePath(f.subject) + " 在本工具装入字体后被改动过（多半是游戏更新了）";
     }},
    {FailureKind::kTableBlanked,
     [](const BuildFailure& f) {
       // A fragment that fits both sentences below, for example "5 of the 200 characters".
       const std::string blank = Number(f.blankCells) + " of the " + Number(f.drawnCells) + " characters";
       const std::string adjustment = AdjustmentWords(f, Wording::kEnglish);
       // Without an adjustment the face itself is the cause and is named first. With one, the
       // adjustment is named and the advice is to reduce it: "(20 px down) leaves 5 of the 200
       // characters drawn with" the face without any ink.
       if (adjustment.empty())
         return "the face " + Face(f) + " draws " + blank + " of " + TableName(f.table) + " without any ink";
       return "the " + TablePixels(f.table) + " px table's adjustment (" + adjustment + ") leaves " + blank +
              " drawn with " + Face(f) + " without any ink: move or shrink the glyphs less";
     },
     [](const BuildFailure& f) {
       // The total comes first in Chinese, and the missing ink is already part of this fragment,
       // so it closes the sentence in the first case and is followed by the advice in the second.
       const std::string blank = Number(f.drawnCells) + " 个字中有 " + Number(f.blankCells) + " 个没有笔画";
       const std::string adjustment = AdjustmentWords(f, Wording::kChinese);
       if (adjustment.empty())
         return "用字体 " + Face(f) + " 画 " + TablePixels(f.table) + " 像素表，" + blank;
       return TablePixels(f.table) + " 像素表的调整（" + adjustment + "）让用字体 " + Face(f) + " 画的 " +
              blank + "：请少移动或少缩小一些";
     }},
};

}  // namespace

std::string SystemErrorWords(uint32_t code) {
  const ErrorWords* words = FindWords(code);
  return words != nullptr ? words->english : SystemText(code);
}

std::string SystemErrorWordsChinese(uint32_t code) {
  const ErrorWords* words = FindWords(code);
  // The system's text may be in another language, so the number leads and the text follows in
  // brackets.
  return words != nullptr ? words->chinese : "系统错误 " + std::to_string(code) + "（" + SystemText(code) + "）";
}

// The first row with the failure's kind answers. Nothing forces a new FailureKind to have a row:
// without one the player gets the general sentence at the end, so a row should be added together
// with the kind.
std::string DescribeFailureIn(const BuildFailure& failure, Wording wording) {
  for (const FailureWords& words : kFailureWords) {
    if (words.kind == failure.kind)
      return (wording == Wording::kChinese ? words.chinese : words.english)(failure);
  }
  return wording == Wording::kChinese ? "制作失败" : "the build failed";
}

std::string DescribeFailure(const BuildFailure& failure) {
  return DescribeFailureIn(failure, Wording::kEnglish);
}

// The conversion comes last, on the whole message. The parts are UTF-8 by then, including face
// names that arrived in GBK; converting any part earlier would mix two encodings in one text.
std::string DescribeFailureGbk(const BuildFailure& failure) {
  return Utf8ToGbk(DescribeFailureIn(failure, Wording::kChinese));
}
