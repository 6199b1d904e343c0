#include "fontbuild/BuildFailure.h"

#include <cstring>

#include "fontbuild/FontFileLayout.h"
#include "platform/Win32.h"
#include "util/Gbk.h"
#include "util/VisibleText.h"

namespace {

struct ErrorWords {
  uint32_t code;
  const char* english;
  const char* chinese;
};

constexpr ErrorWords kErrorWords[] = {
    {ERROR_FILE_NOT_FOUND, "no such file or folder", "找不到该文件或文件夹"},
    {ERROR_PATH_NOT_FOUND, "no such folder", "找不到该文件夹"},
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

const ErrorWords* FindWords(uint32_t code) {
  for (const ErrorWords& words : kErrorWords) {
    if (words.code == code) return &words;
  }
  return nullptr;
}

std::string SystemText(uint32_t code) {
#ifdef _WIN32
  char buffer[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      buffer, sizeof buffer, nullptr);
  std::string text = GbkToUtf8(std::string(buffer, length));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
  return text.empty() ? "system error " + std::to_string(code) : text;
#else
  if (code & kPosixErrorBit) return std::strerror(static_cast<int>(code & ~kPosixErrorBit));
  return "system error " + std::to_string(code);
#endif
}

// A file another program may hold open: on Windows the game, while it runs, keeps its font file so,
// and replacing it is then refused as a sharing violation or as access denied.
bool InUse(uint32_t systemError) {
#ifdef _WIN32
  if (systemError == ERROR_ACCESS_DENIED) return true;
#endif
  return systemError == ERROR_SHARING_VIOLATION || systemError == ERROR_LOCK_VIOLATION;
}

// Paths and face names come from outside: shown with their control characters made visible.
std::string Shown(const std::string& path) { return VisibleText(PathForDisplay(path.c_str())); }
std::string ShownFace(const std::string& faceGbk) { return VisibleText(GbkToUtf8(faceGbk)); }

// The word for a file that was in use, whichever operation the game's hold refused.
std::string CloseTheGame(const BuildFailure& f) {
  return InUse(f.systemError) ? "; if the game is running, close it and try again" : "";
}
std::string CloseTheGameChinese(const BuildFailure& f) {
  return InUse(f.systemError) ? "。如果游戏正在运行，请先关闭游戏再试" : "";
}

std::string TableName(int table) {
  const fontfile::GlyphTable* glyphs = fontfile::GlyphTableForKind(table);
  return "table " + std::to_string(table) +
         (glyphs != nullptr ? " (" + std::to_string(glyphs->cellPixels) + " px)" : std::string());
}

}  // namespace

std::string SystemErrorWords(uint32_t code) {
  const ErrorWords* words = FindWords(code);
  return words != nullptr ? words->english : SystemText(code);
}

std::string SystemErrorWordsChinese(uint32_t code) {
  const ErrorWords* words = FindWords(code);
  return words != nullptr ? words->chinese : "系统错误 " + std::to_string(code) + "（" + SystemText(code) + "）";
}

std::string DescribeFailure(const BuildFailure& f) {
  const std::string reason = f.systemError != 0 ? ": " + SystemErrorWords(f.systemError) : "";
  switch (f.kind) {
    case FailureKind::kNoFace: return "no face was chosen";
    case FailureKind::kDirectoryUnusable: return "cannot work in the folder " + Shown(f.subject) + reason;
    case FailureKind::kNotRegularFile: return Shown(f.subject) + " is not a regular file";
    case FailureKind::kPathTooLong: return "the path " + Shown(f.subject) + " is too long";
    case FailureKind::kNoCarriedData:
      return "the program carries no data resource " + std::to_string(f.number) + "; it is damaged";
    case FailureKind::kWriteFailed: return "could not write " + Shown(f.subject) + reason + CloseTheGame(f);
    case FailureKind::kReadFailed: return "could not read " + Shown(f.subject) + reason + CloseTheGame(f);
    case FailureKind::kWrongFontFileSize:
      return Shown(f.subject) + " is not the game's font file (" + std::to_string(f.number) + " bytes, not " +
             std::to_string(fontfile::kFileSize) + ")";
    case FailureKind::kWrongCodeCount:
      return Shown(f.subject) + " is not the game's font file (code count " + std::to_string(f.number) + ", not " +
             std::to_string(fontfile::kCodeCount) + ")";
    case FailureKind::kMapUnloadable:
      return std::string("the ") + (f.table == 1 ? "code map" : "variant map") + " could not be loaded from " +
             Shown(f.subject);
    case FailureKind::kBadTableKind: return "there is no glyph table " + std::to_string(f.table);
    case FailureKind::kFontCreation: return "the face " + ShownFace(f.subject) + " could not be created";
    case FailureKind::kDrawingContext: return "no drawing context could be created";
    case FailureKind::kNothingDrawn:
      return "not one glyph of " + TableName(f.table) + " could be drawn with " + ShownFace(f.subject);
    case FailureKind::kReplaceFailed:
      return "could not replace " + Shown(f.subject) + reason + CloseTheGame(f);
    case FailureKind::kStopped: return "the build was stopped before it finished";
    case FailureKind::kFaceNotInstalled:
      return std::string(f.number == 1 ? "the fallback face " : "the face ") + ShownFace(f.subject) +
             " is not installed";
    case FailureKind::kFaceWithoutChinese:
      return "the face " + ShownFace(f.subject) + " has none of the Chinese characters the game uses";
    case FailureKind::kBadTableSetting:
      return "the " + f.subject + " " + std::to_string(static_cast<int64_t>(f.number)) + " is not allowed for " +
             TableName(f.table);
    case FailureKind::kNotAFontFile:
      return Shown(f.subject) + " is not a font file (TrueType or OpenType: .ttf, .otf, .ttc, .otc)";
    case FailureKind::kNoSuchFace:
      return Shown(f.subject) + " has no face " + std::to_string(f.table) + " (it holds " + std::to_string(f.number) +
             (f.number == 1 ? " face, number 0)" : " faces, numbered from 0)");
    case FailureKind::kFaceNameUnusable:
      return "the face in " + Shown(f.subject) + " has no name a build can use (2 to 255 bytes in GBK)";
    case FailureKind::kFontFileRefused: return "the system would not load the font file " + Shown(f.subject);
    case FailureKind::kNoOriginal:
      return "there is no original " + Shown(f.subject) + " to go back to (the tool keeps it at its first install)";
    case FailureKind::kOriginalExists: return Shown(f.subject) + " appeared meanwhile; it was left as it was";
    case FailureKind::kFaceNameBlank: return "the face in " + Shown(f.subject) + " has an empty family name";
    case FailureKind::kFaceNameWithNul:
      return "the face in " + Shown(f.subject) + " has a family name with a NUL character in it";
  }
  return "the build failed";
}

std::string DescribeFailureGbk(const BuildFailure& f) {
  const std::string reason = f.systemError != 0 ? "：" + SystemErrorWordsChinese(f.systemError) : "";
  std::string text;
  switch (f.kind) {
    case FailureKind::kNoFace: text = "还没有选择字体"; break;
    case FailureKind::kDirectoryUnusable: text = "无法在文件夹 " + Shown(f.subject) + " 中工作" + reason; break;
    case FailureKind::kNotRegularFile: text = Shown(f.subject) + " 不是普通文件"; break;
    case FailureKind::kPathTooLong: text = "路径 " + Shown(f.subject) + " 太长"; break;
    case FailureKind::kNoCarriedData:
      text = "程序缺少内置数据 " + std::to_string(f.number) + "，程序文件可能已损坏";
      break;
    case FailureKind::kWriteFailed: text = "无法写入 " + Shown(f.subject) + reason + CloseTheGameChinese(f); break;
    case FailureKind::kReadFailed: text = "无法读取 " + Shown(f.subject) + reason + CloseTheGameChinese(f); break;
    case FailureKind::kWrongFontFileSize:
    case FailureKind::kWrongCodeCount: text = Shown(f.subject) + " 不是游戏的字体文件"; break;
    case FailureKind::kMapUnloadable:
      text = std::string("无法载入") + (f.table == 1 ? "编码表" : "异体字表") + " " + Shown(f.subject);
      break;
    case FailureKind::kBadTableKind: text = "没有第 " + std::to_string(f.table) + " 个字形表"; break;
    case FailureKind::kFontCreation: text = "无法创建字体 " + ShownFace(f.subject); break;
    case FailureKind::kDrawingContext: text = "无法创建绘图环境"; break;
    case FailureKind::kNothingDrawn: {
      const fontfile::GlyphTable* glyphs = fontfile::GlyphTableForKind(f.table);
      text = "用字体 " + ShownFace(f.subject) + " 连一个 " +
             (glyphs != nullptr ? std::to_string(glyphs->cellPixels) : std::string("?")) + " 像素的字也画不出来";
      break;
    }
    case FailureKind::kReplaceFailed:
      text = "无法替换 " + Shown(f.subject) + reason + CloseTheGameChinese(f);
      break;
    case FailureKind::kStopped: text = "制作在完成前被中止"; break;
    case FailureKind::kFaceNotInstalled:
      text = std::string(f.number == 1 ? "补字字体 " : "字体 ") + ShownFace(f.subject) + " 没有安装";
      break;
    case FailureKind::kFaceWithoutChinese: text = "字体 " + ShownFace(f.subject) + " 没有游戏所用的汉字"; break;
    case FailureKind::kBadTableSetting:
      text = "第 " + std::to_string(f.table) + " 个字形表不能用" + (f.subject == "size" ? "字号 " : "位移 ") +
             std::to_string(static_cast<int64_t>(f.number));
      break;
    case FailureKind::kNotAFontFile: text = Shown(f.subject) + " 不是字体文件（应为 .ttf、.otf、.ttc 或 .otc）"; break;
    case FailureKind::kNoSuchFace:
      text = Shown(f.subject) + " 中没有第 " + std::to_string(f.table) + " 号字体（共 " + std::to_string(f.number) +
             " 个，从 0 起编号）";
      break;
    case FailureKind::kFaceNameUnusable: text = Shown(f.subject) + " 中的字体名称无法使用"; break;
    case FailureKind::kFontFileRefused: text = "系统无法载入字体文件 " + Shown(f.subject); break;
    case FailureKind::kNoOriginal: text = "没有可以恢复的原版字体 " + Shown(f.subject); break;
    case FailureKind::kOriginalExists: text = Shown(f.subject) + " 已由另一次制作保留，没有改动"; break;
    case FailureKind::kFaceNameBlank: text = Shown(f.subject) + " 中的字体名称是空的"; break;
    case FailureKind::kFaceNameWithNul: text = Shown(f.subject) + " 中的字体名称含有空字符（NUL）"; break;
  }
  return Utf8ToGbk(text);
}
