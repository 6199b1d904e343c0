/*
 * Finds, reads and writes the window's settings file. Reading follows a link to its target,
 * refuses what is not a regular file, limits the size, decodes the bytes to UTF-8 and hands them
 * to the choice parser; writing formats the choice and replaces the file whole. A failure is
 * reported as text for the player, and a failed read still returns usable defaults. The
 * `unreadable` result of a read belongs with `keepAside` of the next write: passing it on saves
 * the player's text from being overwritten.
 */
#include "app/WindowSettings.h"

#include <cstdlib>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/Paths.h"
#include "util/FileAccess.h"
#include "util/FileReplace.h"
#include "util/LinkedFile.h"
#include "util/MakeDirectories.h"
#ifdef _WIN32
#include "platform/TextCodes.h"
#endif

namespace {

constexpr size_t kMaxFileBytes = 1 << 20;  // a hand-written settings file is a few hundred bytes

}  // namespace

WindowSettings ParseWindowSettings(std::string_view text) {
  return ParseChoice(text, ChoiceStart::kBeforeSection);
}

// Only the choice is written. What the parser noted about unknown or bad keys is not, so such
// lines are gone after a save.
std::string FormatWindowSettings(const WindowSettings& settings, std::vector<std::string>* leftOut) {
  std::string text = "[";
  text += kChoiceSection;
  text += "]\n";
  return text + FormatChoice(settings.choice, ChoiceKeys::kAll, leftOut);
}

// A relative $XDG_CONFIG_HOME is ignored: with "conf" there and $HOME at /home/p the result is
// /home/p/.config/velmora-fonttool/settings.ini. An empty result makes ReadWindowSettings return
// defaults quietly and WriteWindowSettings fail with a reason.
std::string SettingsFilePath(const SettingsEnvironment& environment) {
  constexpr char kFolder[] = "velmora-fonttool";
  constexpr char kFile[] = "settings.ini";
  if (environment.windows) {
    if (environment.appData.empty()) return {};
    return environment.appData + "\\" + kFolder + "\\" + kFile;
  }
  if (!environment.xdgConfigHome.empty() && environment.xdgConfigHome[0] == '/') {
    return environment.xdgConfigHome + "/" + kFolder + "/" + kFile;
  }
  if (environment.home.empty()) return {};
  return environment.home + "/.config/" + kFolder + "/" + kFile;
}

// Unset variables leave their fields empty; the null tests are needed because a std::string cannot
// be made from a null pointer.
SettingsEnvironment ProcessSettingsEnvironment() {
  SettingsEnvironment environment;
#ifdef _WIN32
  environment.windows = true;
  if (const wchar_t* appData = _wgetenv(L"APPDATA")) environment.appData = Utf8FromWide(appData);
#else
  if (const char* config = std::getenv("XDG_CONFIG_HOME")) environment.xdgConfigHome = config;
  if (const char* home = std::getenv("HOME")) environment.home = home;
#endif
  return environment;
}

namespace {

// Why nothing may be read from or written to what is at path, in the window's words; empty when a
// regular file is there, or nothing.
std::string Unusable(const std::string& path, const LinkedFile& file) {
  // Both the reader and the writer ask this first, so they refuse the same things. Only
  // kUnreachable leaves the switch, to be explained by the system error.
  const std::string shown = PathForDisplay(path.c_str());
  switch (file.spot) {
    case FileSpot::kFile:
    case FileSpot::kNothing:
      return {};
    case FileSpot::kFolder:
      return shown + " 是文件夹，不是文件";
    case FileSpot::kNotAFile:
      return shown + " 不是普通文件（是管道或设备之类），没有读写";
    case FileSpot::kDanglingLink:
      return shown + " 是链接，但它指向的文件不存在";
    case FileSpot::kUnreachable:
      break;
  }
  return shown + "：" + SystemErrorWordsChinese(file.error);
}

}  // namespace

// Without a UTF-16 mark the bytes pass through unchanged, a UTF-8 mark included, and are not
// checked. On false, *text may hold the part decoded so far and must not be used.
bool SettingsTextAsUtf8(std::string_view bytes, std::string* text) {
  const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
  if (!littleEndian && bytes.substr(0, 2) != "\xFE\xFF") {
    *text = bytes;
    return true;
  }
  bytes.remove_prefix(2);
  // An odd length would make `unit` read one byte past the end.
  if (bytes.size() % 2 != 0) return false;
  text->clear();
  auto unit = [&](size_t at) -> uint32_t {
    const auto first = static_cast<uint8_t>(bytes[at]), second = static_cast<uint8_t>(bytes[at + 1]);
    return littleEndian ? first | second << 8 : first << 8 | second;
  };
  for (size_t at = 0; at < bytes.size(); at += 2) {
    uint32_t code = unit(at);
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a trail surrogate alone
    // A lead surrogate needs a trail right after it. D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600, and the extra step of 2 keeps the trail from being read again as a
    // character.
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (at + 2 >= bytes.size()) return false;
      const uint32_t trail = unit(at + 2);
      if (trail < 0xDC00 || trail > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (trail - 0xDC00);
      at += 2;
    }
    // UTF-8 by size of the code, 6 bits to each continuation byte: U+5B57 is below 0x10000 and
    // becomes E5 AD 97.
    if (code < 0x80) {
      *text += static_cast<char>(code);
    } else if (code < 0x800) {
      *text += static_cast<char>(0xC0 | code >> 6);
      *text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *text += static_cast<char>(0xE0 | code >> 12);
      *text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      *text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *text += static_cast<char>(0xF0 | code >> 18);
      *text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      *text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      *text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return true;
}

std::string UnreadableSettingsPath(const std::string& path) {
  return path + ".unreadable";
}

// *unreadable is set only when a regular file was found but could not be used. A folder, device or
// dangling link sets *problem alone, as there is no text to keep aside.
WindowSettings ReadWindowSettings(const std::string& path, std::string* problem, bool* unreadable) {
  std::string ignored;
  bool unreadableIgnored = false;
  // Results the caller does not want go to locals, so the code below can write both without
  // testing.
  if (problem == nullptr) problem = &ignored;
  if (unreadable == nullptr) unreadable = &unreadableIgnored;
  problem->clear();
  *unreadable = false;
  if (path.empty()) return {};
  // Looked at before anything is opened: opening a FIFO for reading waits for a writer. The read
  // itself takes only a regular file and never waits either, should the name change meanwhile.
  const LinkedFile file = LocateLinkedFile(path);
  if (file.spot == FileSpot::kNothing) return {};
  if (*problem = Unusable(path, file); !problem->empty()) return {};
  // One byte over the limit, so that a file too big shows itself: exactly 1048576 bytes are
  // accepted, while a read of 1048577 is refused.
  std::string text(kMaxFileBytes + 1, '\0');
  const int32_t length = ReadFileBytes(file.path.c_str(), text.data(), 0, text.size());
  if (length < 0) {
    *problem = PathForDisplay(path.c_str()) + "：" + SystemErrorWordsChinese(GetLastError());
    *unreadable = true;
    return {};
  }
  if (static_cast<size_t>(length) > kMaxFileBytes) {  // no settings file is that big
    *problem = PathForDisplay(path.c_str()) + " 超过 1 MB，不是本工具的设置文件";
    *unreadable = true;
    return {};
  }
  // Cuts off the unused rest of the buffer, which would otherwise reach the parser as zero bytes.
  text.resize(static_cast<size_t>(length));
  std::string utf8;
  if (!SettingsTextAsUtf8(text, &utf8)) {
    *problem = PathForDisplay(path.c_str()) + " 是无法解读的 UTF-16 文本";
    *unreadable = true;
    return {};
  }
  return ParseWindowSettings(utf8);
}

// `error` must not be null. It is empty after success, because the check by Unusable clears it
// when nothing is wrong.
bool WriteWindowSettings(const std::string& path, const WindowSettings& settings, std::string* error,
                         bool keepAside) {
  if (path.empty()) {
    *error = "没有存放设置的文件夹（$XDG_CONFIG_HOME、$HOME 和 %APPDATA% 都没有设置）";
    return false;
  }
  // Written as every whole file of ours is: in a private folder beside it, flushed, then renamed over
  // it; a settings file that is a link is replaced where the link leads, so the link stays.
  const LinkedFile file = LocateLinkedFile(path);
  if (*error = Unusable(path, file); !error->empty()) return false;
  // The folder is made only when no file is there yet; an existing file already has one.
  if (file.spot == FileSpot::kNothing && !MakeDirectories(FolderOfPath(path))) {
    *error = PathForDisplay(FolderOfPath(path).c_str()) + "：" + SystemErrorWordsChinese(GetLastError());
    return false;
  }
  DWORD systemError = 0;
  // Moved before the new text is written, and a failure stops the save, so the old text is never
  // replaced without a copy. The name is built from file.path, so with a link the copy lies beside
  // the file it leads to, not beside the link.
  if (keepAside && file.spot == FileSpot::kFile &&
      !MoveIntoPlace(file.path, UnreadableSettingsPath(file.path), true, &systemError)) {
    *error = PathForDisplay(file.path.c_str()) + " 无法另存为 " +
             PathForDisplay(UnreadableSettingsPath(file.path).c_str()) + "：" + SystemErrorWordsChinese(systemError);
    return false;
  }
  const std::string text = FormatWindowSettings(settings);
  if (!ReplaceFileWith(file.path, text.data(), static_cast<uint32_t>(text.size()), &systemError)) {
    *error = PathForDisplay(file.path.c_str()) + "：" + SystemErrorWordsChinese(systemError);
    return false;
  }
  return true;
}
