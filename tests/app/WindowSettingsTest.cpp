/*
 * Exercises the window's settings from text to disk: formatting and parsing, the choice of path,
 * and reading and writing real files. The text tests pin the form that the disk tests then rely
 * on, since those compare what is read back with settings built in memory. Tests that touch the
 * disk work in temporary folders of their own. The part for systems other than Windows puts FIFOs,
 * links and folders where the file belongs, and a watcher thread turns a call that would hang into
 * a failed check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChoiceFixtures.h"
#include "TempDir.h"
#include "app/WindowSettings.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A settings file with every key set away from its default.
WindowSettings Everything() {
  // Only the choice is filled. The lists of unknown and ignored keys stay empty, as they must for
  // these settings to equal what is parsed from their own text.
  WindowSettings file;
  file.choice = ChoiceWithEveryKeySet();
  return file;
}

TEST(WindowSettingsTest, WhatIsWrittenIsReadBackExactly) {
  const WindowSettings settings = Everything();
  const std::string text = FormatWindowSettings(settings);
  EXPECT_EQ(ParseWindowSettings(text), settings) << text;
  // The first '=' ends the key and the rest is a list of table=value pairs: here table 20 gets 22
  // and table 64 gets 60. Table 24 has no size of its own in these settings and is left out of the
  // list.
  EXPECT_NE(text.find("size=20=22,64=60\n"), std::string::npos) << text;
  EXPECT_NE(text.find("shift=20=1,64=-3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("contrast=20=2,64=-1\nweight=24=3,64=1\n"), std::string::npos) << text;
  // The defaults write empty lists such as "size=", so an empty value has to be read back as the
  // default.
  EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(WindowSettings{})), WindowSettings{});
}

// The file as the README shows it, byte for byte: every key in this order, the defaults as written.
TEST(WindowSettingsTest, TheFileFormStaysAsDocumented) {
  // The whole text is compared, so a new key, another order or a changed default fails here and
  // calls for the README to change with it.
  EXPECT_EQ(
      FormatWindowSettings(WindowSettings{}),
      "[build]\nface=\nbold=false\nitalic=false\nfontFile=\nfaceIndex=0\nfallback=\nfallbackMatch=true\nbase=\n"
      "gameFolder=\nsize=\nshift=\ncontrast=\nweight=\nsample=\n");
  // Values are written without quoting or escaping: the ';', the quotes and the final backslash
  // stand as they are, and the sample ends in a backslash and an 'n', two characters, before the
  // real line end.
  EXPECT_EQ(FormatWindowSettings(Everything()),
            "[build]\nface=文泉驿微米黑\nbold=true\nitalic=true\nfontFile=C:\\Users\\玩家\\Downloads\\My, "
            "Font=1.ttc\n"
            "faceIndex=2\nfallback=AR PL KaitiM GB\nfallbackMatch=false\nbase=/home/p/F_FONTJ.vlm;not a comment\n"
            "gameFolder=D:\\Games\\游戏 \"1\"\\\nsize=20=22,64=60\nshift=20=1,64=-3\n"
            "contrast=20=2,64=-1\nweight=24=3,64=1\nsample=Hi! 古今英雄 = 體, \\n\n");
}

TEST(WindowSettingsTest, HandWrittenFilesAreReadLiterally) {
  struct Case {
    const char* name;
    const char* text;
    WindowSettings expected;
  };
  // A value starts after the '=' and the blanks that follow it, and runs to the end of the line.
  // Quotes, ';', '#' and a further '=' inside it have no special meaning.
  WindowSettings literal;
  literal.choice.face = "Noto Sans CJK SC  ";  // trailing blanks are part of the value
  literal.choice.gameFolder = "C:\\Program Files\\Game\\";
  literal.choice.sample = "\"quoted\", ; # =";
  WindowSettings sized;
  // The tables are reached by index here and by number in the text: index 0 is table 20 and index
  // 1 is table 24.
  sized.choice.tables[1].height = 30;
  sized.choice.tables[0].shift = -2;
  WindowSettings lastWins;
  lastWins.choice.face = "Second";
  WindowSettings boldOnly;
  boldOnly.choice.bold = true;
  // The text gives colour twice but the name is expected once. The line "just words" has no '='
  // and is not named at all.
  WindowSettings boldAndUnknown = boldOnly;
  boldAndUnknown.unknown = {"colour"};  // named, so that the window can say it was not used
  // In the Windows case the carriage return must go before the number is read, or "-2\r" would not
  // be a whole number. In the section case "[ build ]" counts as [build], while the face before it
  // and the italic after it belong elsewhere.
  const std::vector<Case> cases = {
      {"values after '=' as they stand",
       "[build]\nface = Noto Sans CJK SC  \ngameFolder=C:\\Program Files\\Game\\\nsample=\"quoted\", ; # =\n", literal},
      {"Windows line ends and a byte-order mark", "\xEF\xBB\xBF[build]\r\nsize=24=30\r\nshift=20=-2\r\n", sized},
      {"no line end at the end", "[build]\nsize=24=30\nshift=20=-2", sized},
      {"keys outside [build] are not ours", "face=Outside\n[other]\nface=Other\n[ build ]\nbold=true\n[x]\nitalic=true\n",
       boldOnly},
      {"comments, blank lines, unknown keys and lines without '='",
       "; mine\n# also mine\n\n[build]\ncolour=red\njust words\n  bold  =true\ncolour=blue\n", boldAndUnknown},
      {"a key given twice keeps the last", "[build]\nface=First\nface=Second\n", lastWins},
      {"an empty file", "", WindowSettings{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseWindowSettings(c.text), c.expected) << c.name;
  }
}

// Each bad line comes after a good size line, which shows both that the bad key is named and how
// far its damage reaches.
TEST(WindowSettingsTest, NonsenseValuesAreTheirDefaultsAndNamed) {
  struct Case {
    const char* line;
    std::vector<std::string> ignored;
  };
  // A list is taken whole or not at all: "20=22," has a good first pair, yet the trailing comma
  // makes the entire value ignored. Words are matched exactly, so TRUE is not true.
  const std::vector<Case> cases = {
      {"bold=yes", {"bold"}},
      {"italic=TRUE", {"italic"}},
      {"faceIndex=-1", {"faceIndex"}},
      {"faceIndex=1x", {"faceIndex"}},
      {"faceIndex=99999999999", {"faceIndex"}},
      {"size=20=22,", {"size"}},
      {"size=20=49", {"size"}},           // beyond twice the cell
      {"size=20=0", {"size"}},            // the command line's lowest is 1
      {"size=21=22", {"size"}},           // no such table
      {"size=20=22,20=23", {"size"}},     // named twice
      {"shift=64=65", {"shift"}},
      {"shift=20 = 1", {"shift"}},
      {"contrast=20=4", {"contrast"}},
      {"weight=24=-1", {"weight"}},
      {"fallbackMatch=off", {"fallbackMatch"}},
      {"face=\xB9\xC5\xBD\xF1", {"face"}},  // GBK bytes, not UTF-8
      {"sample=\xFF", {"sample"}},
  };
  for (const Case& c : cases) {
    const WindowSettings settings = ParseWindowSettings(std::string("[build]\nsize=24=30\n") + c.line + "\n");
    EXPECT_EQ(settings.ignored, c.ignored) << c.line;
    WindowSettings expected;
    expected.ignored = c.ignored;
    // A bad size line resets the whole key: after size=24=30, the line size=20=49 also takes the
    // 30 from table 24. Bad lines for other keys leave it. Calling rfind with position 0 tests
    // only whether the line starts with "size".
    if (std::string(c.line).rfind("size", 0) != 0)
      expected.choice.tables[1].height = 30;  // an earlier good line stays
    EXPECT_EQ(settings, expected) << c.line;
  }
  // A sample the window could not hold.
  const std::string longSample(kMaxSampleCharacters + 1, 'a');
  EXPECT_EQ(ParseWindowSettings("[build]\nsample=" + longSample).ignored, std::vector<std::string>{"sample"});
  // Dropping one letter leaves exactly kMaxSampleCharacters, so the limit itself is still accepted
  // and one more is not.
  EXPECT_EQ(ParseWindowSettings("[build]\nsample=" + longSample.substr(1)).choice.sample,
            longSample.substr(1));
}

TEST(WindowSettingsTest, ValuesThatCannotBeALineAreLeftOut) {
  // The form has no escapes. A line break would cut the path at "/tmp/two" and turn the rest into
  // a line of its own, and a leading blank would be lost in reading.
  WindowSettings settings = Everything();
  settings.choice.fontFile = "/tmp/two\nlines.ttf";
  settings.choice.gameFolder = " leading blank";
  std::vector<std::string> leftOut;
  const WindowSettings read = ParseWindowSettings(FormatWindowSettings(settings, &leftOut));
  // The names come in the order of the keys in the file. Both keys then read back as empty instead
  // of as altered paths, and the other values are unaffected.
  EXPECT_EQ(leftOut, (std::vector<std::string>{"fontFile", "gameFolder"}));
  EXPECT_EQ(read.choice.fontFile, "");
  EXPECT_EQ(read.choice.gameFolder, "");
  EXPECT_EQ(read.choice.face, settings.choice.face);
}

TEST(WindowSettingsTest, TheFileLivesInTheUsersConfigurationFolder) {
  // The environment is handed in as a plain value, so the rules for both systems are checked on
  // whichever one runs the test.
  SettingsEnvironment linux;
  linux.home = "/home/p";
  EXPECT_EQ(SettingsFilePath(linux), "/home/p/.config/velmora-fonttool/settings.ini");
  // A relative xdgConfigHome counts as unset and the path falls back to home.
  linux.xdgConfigHome = "relative/not/used";
  EXPECT_EQ(SettingsFilePath(linux), "/home/p/.config/velmora-fonttool/settings.ini");
  linux.xdgConfigHome = "/cfg";
  EXPECT_EQ(SettingsFilePath(linux), "/cfg/velmora-fonttool/settings.ini");
  EXPECT_EQ(SettingsFilePath(SettingsEnvironment{}), "") << "nowhere to keep them: nothing is remembered";
  SettingsEnvironment windows;
  windows.windows = true;
  // With the windows flag only appData decides: home is set here, yet once appData is cleared the
  // path is empty.
  windows.home = "/ignored";
  windows.appData = "C:\\Users\\玩家\\AppData\\Roaming";
  EXPECT_EQ(SettingsFilePath(windows), "C:\\Users\\玩家\\AppData\\Roaming\\velmora-fonttool\\settings.ini");
  windows.appData.clear();
  EXPECT_EQ(SettingsFilePath(windows), "");
}

TEST(WindowSettingsTest, FilesOnDisk) {
  TempDir dir;
  // Neither of the two folders above the file exists yet, so the write has to create them.
  const std::string path = (std::filesystem::path(dir.path()) / "新" / "velmora-fonttool" / "settings.ini").string();
  EXPECT_EQ(ReadWindowSettings(path), WindowSettings{}) << "missing";
  std::string error;
  ASSERT_TRUE(WriteWindowSettings(path, Everything(), &error)) << error;
  EXPECT_EQ(ReadWindowSettings(path), Everything());

  const std::string folder = dir.file("folder.ini");
  std::filesystem::create_directory(folder);
  EXPECT_EQ(ReadWindowSettings(folder), WindowSettings{}) << "a folder in its place";
  EXPECT_FALSE(WriteWindowSettings(folder, Everything(), &error));
  EXPECT_NE(error.find("folder.ini"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  // The start of this file is valid, but 2 << 20 is 2097152 bytes of filler. Expecting the
  // defaults shows that a file over the limit is not used in part.
  WriteWholeFile(dir.file("huge.ini"), "[build]\nbold=true\n" + std::string(2 << 20, ';'));
  EXPECT_EQ(ReadWindowSettings(dir.file("huge.ini")), WindowSettings{}) << "no settings file is megabytes long";
  // The length 3 is given because the literal begins with a NUL, which would otherwise end it at
  // once. The garbage has its own line end, so [build] still starts a line.
  WriteWholeFile(dir.file("binary.ini"), std::string("\0\x01\n", 3) + "[build]\nbold=true\n\xFF\xFE");
  EXPECT_TRUE(ReadWindowSettings(dir.file("binary.ini")).choice.bold)
      << "garbage lines pass, good ones count";
  // An empty path is what SettingsFilePath gives when there is no folder to use, so a write has to
  // fail on it.
  EXPECT_FALSE(WriteWindowSettings("", Everything(), &error));
}

// Nothing of the tool's own working folders is left in a folder after a write.
bool HasWorkFolders(const std::string& folder) {
  // With the error code a folder that cannot be opened gives an empty walk instead of an
  // exception, and so counts as having none.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().rfind(".velmora-build-", 0) == 0) return true;
  }
  return false;
}

WindowSettings BoldOnly() {
  WindowSettings settings;
  settings.choice.bold = true;
  return settings;
}

TEST(WindowSettingsTest, TwoWritersAtOnceLeaveOneWholeFile) {
  TempDir dir;
  const std::string path = dir.file("settings.ini");
  const WindowSettings first = Everything();
  WindowSettings second;
  second.choice.face = "AR PL UMing CN";
  // The differing lengths matter: if the shorter text were written over the longer one in place,
  // the old tail would remain and the reader would see a mixture.
  second.choice.fontFile = "/home/p/" + std::string(3000, 'x') + ".ttf";  // a longer file than the first
  std::atomic<int> failures{0};
  std::atomic<int> unexplained{0};
  std::atomic<bool> writing{true};
  // The threads only count, and the counts are judged after the joins. Each thread gets its own
  // copy of the settings, but the path and the counters are shared by reference, so the threads
  // must be joined before this test returns.
  const auto writer = [&](const WindowSettings& settings) {
    for (int i = 0; i < 40; ++i) {
      std::string error;
      if (!WriteWindowSettings(path, settings, &error)) {
        ++failures;
        if (error.empty()) ++unexplained;
      }
    }
  };
  // A third window starting meanwhile sees one of the two, whole, or no file yet; never a mixture.
  std::atomic<int> mixed{0};
  std::atomic<int> refused{0};
  std::thread reader([&] {
    while (writing) {
      std::string problem;
      const WindowSettings read = ReadWindowSettings(path, &problem);
      // A refused read is counted apart, so that the defaults it may come with are not taken for
      // "no file yet".
      if (!problem.empty()) {
        ++refused;
      } else if (!(read == first || read == second || read == WindowSettings{})) {
        ++mixed;
      }
    }
  });
  std::thread a(writer, first);
  std::thread b(writer, second);
  a.join();
  b.join();
  // The flag falls only after both writers are done, so the reader overlaps all their writes.
  // Joining it next makes the counts final.
  writing = false;
  reader.join();
#ifdef _WIN32
  // Windows neither replaces a file another program is reading nor opens one while it is being replaced:
  // such a save or read fails and says why (the window shows it in its line).
  EXPECT_EQ(unexplained, 0);
#else
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(refused, 0);
#endif
  EXPECT_EQ(mixed, 0);
  const WindowSettings last = ReadWindowSettings(path);
  EXPECT_TRUE(last == first || last == second);
  EXPECT_FALSE(HasWorkFolders(dir.path()));
}

#ifndef _WIN32
// Opening a FIFO waits for its other end. A call that does so is set free after a while (the FIFO opened
// from here too) so that the test ends, and that counts as the failure it is.
class FifoWatch {
 public:
  // The thread starts here and waits on the other members, so it has to be the last one declared:
  // members are initialised in the order of declaration.
  explicit FifoWatch(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { Watch(); }) {}
  ~FifoWatch() {
    {
      // Setting the flag under the lock keeps the notification from falling between the watcher's
      // check and its sleep, which would hold up the join for as much as five seconds.
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  bool hadToRelease() const { return released_; }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait gives false only when five seconds pass with done_ still unset. The loop goes on
    // after a release, so a second call that blocks on the same FIFO is freed as well.
    while (!changed_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) {
      released_ = true;
      // Opening for both reading and writing supplies whichever end the stuck call is waiting for,
      // and O_NONBLOCK keeps the watcher from getting stuck itself. On a folder the open fails and
      // nothing is closed.
      const int fd = open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  }

  std::string fifo_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::atomic<bool> released_{false};
  std::thread thread_;
};

TEST(WindowSettingsTest, OnlyARegularFileIsReadOrReplacedAndNothingBlocks) {
  TempDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.file("folder");
  std::filesystem::create_directory(folder);
  WriteWholeFile(dir.file("folder/inside"), "kept");
  struct Case {
    const char* name;
    std::string target;  // what settings.ini is, or leads to
    bool link;
    const char* reason;
  };
  // The reasons are parts of the messages shown to the user: "not a regular file", "is a folder"
  // and "the file it points to does not exist". A link that loops is reported like one that leads
  // to nothing.
  const std::vector<Case> cases = {
      {"a FIFO", fifo, false, "不是普通文件"},
      {"a link to a FIFO", fifo, true, "不是普通文件"},
      {"a folder", folder, false, "是文件夹"},
      {"a link to a folder", folder, true, "是文件夹"},
      {"a link to nothing", dir.file("gone/settings.ini"), true, "指向的文件不存在"},
      {"a link in a loop", dir.file("loop.ini"), true, "指向的文件不存在"},
  };
  // The link names itself, relative to its own folder, so following it never arrives at a file.
  std::filesystem::create_symlink("loop.ini", dir.file("loop.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir home;
    const std::string path = home.file("settings.ini");
    if (c.link) {
      std::filesystem::create_symlink(c.target, path);
    } else if (c.target == fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(path);
    }
    // The watcher must hold the FIFO that would really be opened: the shared one behind a link, or
    // else the one made at the path itself.
    const FifoWatch watch(c.target == fifo && c.link ? fifo : path);
    std::string problem;
    EXPECT_EQ(ReadWindowSettings(path, &problem), WindowSettings{});
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    // The message names the path that was asked for, even when the trouble lies at the far end of
    // a link.
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    std::string error;
    EXPECT_FALSE(WriteWindowSettings(path, Everything(), &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(watch.hadToRelease()) << "it waited on the FIFO";
    // Left exactly as it was; nothing made where a link leads to nothing.
    EXPECT_EQ(std::filesystem::is_symlink(path), c.link);
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(ReadWholeFile(dir.file("folder/inside")), "kept");
    EXPECT_FALSE(HasWorkFolders(home.path()));
  }
}

// Notepad's "Unicode" is UTF-16 with a byte-order mark: read as the same text. UTF-16 that does not decode,
// a file too big or one that cannot be read is taken as nothing, said, and kept aside by the next write
// (replacing an older one kept so), never overwritten.
TEST(WindowSettingsTest, Utf16IsReadAndAnUnreadableFileIsKeptAsideByTheNextWrite) {
  const std::string utf8 = "[build]\r\nface=文泉驿微米黑\r\nbold=true\r\nsample=古今 😀\r\n";
  auto utf16 = [&](bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    const std::u16string units = u"[build]\r\nface=文泉驿微米黑\r\nbold=true\r\nsample=古今 😀\r\n";
    for (const char16_t unit : units) {
      // Each unit is split into two bytes and put in the order its mark announces: 文 is 0x6587,
      // written 87 65 in little-endian form. The emoji is already two units in the literal, so the
      // reader has to join a surrogate pair.
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  };
  TempDir dir;
  const std::string path = dir.file("settings.ini");
  for (const bool littleEndian : {true, false}) {
    WriteWholeFile(path, utf16(littleEndian));
    std::string problem;
    // It starts as true so that the check below proves a good read clears it. The unreadable files
    // further down start from false for the same reason.
    bool unreadable = true;
    EXPECT_EQ(ReadWindowSettings(path, &problem, &unreadable), ParseWindowSettings(utf8)) << littleEndian;
    EXPECT_EQ(ReadWindowSettings(path).choice.sample, "古今 😀");
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(unreadable);
  }

  // After the mark come "[" and "b", then 0xD83D, the first half of a pair, followed by "]"
  // instead of a second half. The lengths are given because the text holds NUL bytes.
  const std::string loneSurrogate = std::string("\xFF\xFE[\0b\0", 6) + "\x3D\xD8" + std::string("]\0", 2);
  // The first file has one byte too many, so its last unit is only half there.
  const std::vector<std::pair<std::string, std::string>> unreadableFiles = {
      {utf16(true) + "x", "UTF-16"},
      {loneSurrogate, "UTF-16"},
      {"[build]\nbold=true\n" + std::string(2 << 20, ';'), "1 MB"},
  };
  // The first round has to replace this older file, and each later round replaces what the round
  // before it kept.
  WriteWholeFile(UnreadableSettingsPath(path), "an older one");
  for (const auto& [bytes, reason] : unreadableFiles) {
    SCOPED_TRACE(reason);
    WriteWholeFile(path, bytes);
    std::string problem;
    bool unreadable = false;
    EXPECT_EQ(ReadWindowSettings(path, &problem, &unreadable), WindowSettings{});
    EXPECT_TRUE(unreadable);
    EXPECT_NE(problem.find(reason), std::string::npos) << problem;
    std::string error;
    // The last argument asks the writer to keep the present file aside before the new one takes
    // its place.
    ASSERT_TRUE(WriteWindowSettings(path, BoldOnly(), &error, true)) << error;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents, which run to two
    // megabytes in one case.
    EXPECT_TRUE(ReadWholeFile(UnreadableSettingsPath(path)) == bytes);
    EXPECT_EQ(ReadWindowSettings(path), BoldOnly());
  }
  // Through a link, the file it leads to is kept aside and the link leads to the new one.
  std::filesystem::create_directory(dir.file("dotfiles"));
  const std::string real = dir.file("dotfiles/settings.ini");
  WriteWholeFile(real, unreadableFiles[0].first);
  // The last round left a regular file here, and a link cannot be created over it.
  std::filesystem::remove(path);
  std::filesystem::create_symlink(real, path);
  std::string error;
  ASSERT_TRUE(WriteWindowSettings(path, BoldOnly(), &error, true)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  // The name for the kept file is formed from where the link leads, so it lies beside the real
  // file and not beside the link.
  EXPECT_TRUE(ReadWholeFile(UnreadableSettingsPath(real)) == unreadableFiles[0].first);
  EXPECT_EQ(ReadWindowSettings(path), BoldOnly());
}

TEST(WindowSettingsTest, ALinkedSettingsFileIsReadAndReplacedWhereItLeads) {
  TempDir home;
  TempDir dotfiles;
  // A chain of two links, the first one relative, as dotfile managers make them.
  std::filesystem::create_directory(dotfiles.file("velmora"));
  const std::string real = dotfiles.file("velmora/settings.ini");
  WriteWholeFile(real, "[build]\nbold=true\n");
  // A relative target is resolved from the folder that holds the link, not from the current
  // directory, so following the chain has to take that folder into account.
  std::filesystem::create_symlink("velmora/settings.ini", dotfiles.file("current.ini"));
  const std::string path = home.file("settings.ini");
  std::filesystem::create_symlink(dotfiles.file("current.ini"), path);
  // These permissions are set before the write because the replacement has to carry them over from
  // the old file.
  std::filesystem::permissions(real, std::filesystem::perms(0640));

  std::string problem;
  EXPECT_EQ(ReadWindowSettings(path, &problem), BoldOnly());
  EXPECT_EQ(problem, "");
  std::string error;
  ASSERT_TRUE(WriteWindowSettings(path, Everything(), &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link stays";
  EXPECT_TRUE(std::filesystem::is_symlink(dotfiles.file("current.ini")));
  EXPECT_EQ(ReadWholeFile(real), FormatWindowSettings(Everything()));
  EXPECT_EQ(ReadWindowSettings(path), Everything());
  EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640));
  // Both folders are searched, the one holding the link and the one holding the real file, since
  // work files could be left in either.
  EXPECT_FALSE(HasWorkFolders(home.path()));
  EXPECT_FALSE(HasWorkFolders(dotfiles.file("velmora")));
}

TEST(WindowSettingsTest, NothingPlantedBesideTheFileRedirectsOrHoldsUpTheWrite) {
  for (const std::string planted : {"link", "FIFO", "folder"}) {
    SCOPED_TRACE(planted);
    TempDir dir;
    const std::string victim = dir.file("victim");
    WriteWholeFile(victim, "the player's own file");
    const std::string victimFolder = dir.file("victim-folder");
    std::filesystem::create_directory(victimFolder);
    WriteWholeFile(victimFolder + "/NEW", "kept");
    const std::string home = dir.file("home");
    std::filesystem::create_directory(home);
    const std::string path = home + "/settings.ini";
    // At the fixed name an earlier writer used, and at names of the tool's own working folders.
    if (planted == "link") std::filesystem::create_symlink(victim, path + ".new");
    if (planted == "FIFO") {
      ASSERT_EQ(mkfifo((path + ".new").c_str(), 0600), 0);
    }
    if (planted == "folder") std::filesystem::create_directory(path + ".new");
    std::filesystem::create_symlink(victimFolder, home + "/.velmora-build-linked");
    ASSERT_EQ(mkfifo((home + "/.velmora-build-fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(home + "/.velmora-build-dead");
    std::filesystem::create_symlink(victim, home + "/.velmora-build-dead/NEW");
    const FifoWatch watchNew(path + ".new");
    const FifoWatch watchWork(home + "/.velmora-build-fifo");

    // The first write finds no settings file and the second replaces one, so both ways are tried
    // with the planted entries around.
    for (const WindowSettings& settings : {Everything(), BoldOnly()}) {
      std::string error;
      ASSERT_TRUE(WriteWindowSettings(path, settings, &error)) << error;
      EXPECT_EQ(ReadWindowSettings(path), settings);
    }
    EXPECT_FALSE(watchNew.hadToRelease());
    EXPECT_FALSE(watchWork.hadToRelease());
    EXPECT_EQ(ReadWholeFile(victim), "the player's own file");
    EXPECT_EQ(ReadWholeFile(victimFolder + "/NEW"), "kept");
    // Using symlink_status looks at the entry itself, so a link at the path would not pass for the
    // regular file it leads to.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".new")))
        << "not ours: left alone";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home + "/.velmora-build-dead")))
        << "a dead writer's folder is cleared, its link removed and never followed";
  }
}
#endif

}  // namespace
