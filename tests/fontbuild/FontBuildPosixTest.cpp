// What only a POSIX system lets a test set up: links, FIFOs, sparse files and a file size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "AsAnotherUser.h"
#include "FontFileFixtures.h"
#include "fontbuild/BuildFixture.h"
#include "fontbuild/DirectorySnapshot.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/GlyphSources.h"

namespace {

using fontfile::kGlyphTables;

// The link's target is relative, so it resolves to victim.txt beside it. A build that opened the
// font path for writing would have written through the link. file_size follows links, so the
// is_symlink check is needed to show that the full-sized file stands at the name itself.
TEST(FontBuildJob, ALinkNamedLikeTheFontIsReplacedNotWrittenThrough) {
  BuildFixture build;
  WriteWholeFile(build.dir.file("victim.txt"), "someone else's file");
  fs::create_symlink("victim.txt", build.FontPath());
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_FALSE(fs::is_symlink(build.FontPath()));
  EXPECT_EQ(fs::file_size(build.FontPath()), fontfile::kFileSize);
  EXPECT_EQ(ReadWholeFile(build.dir.file("victim.txt")), "someone else's file");
}

TEST(FontBuildJob, OnlyRegularFilesAreUsed) {
  BuildFixture build;
  // Opening a FIFO for reading blocks until a writer appears, so a build that opened it without
  // looking at its type first would hang here instead of failing.
  ASSERT_EQ(mkfifo(build.dir.file("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string base;
    std::string fontFileAs;  // what stands at F_FONTJ.vlm: "fifo", "directory" or nothing
  };
  const std::vector<Case> cases = {
      {"a FIFO as the base", build.dir.file("fifo"), ""},
      {"a directory as the base", build.dir.path(), ""},
      {"a FIFO as the font file", "", "fifo"},
      {"a directory as the font file", "", "directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fontFileAs == "fifo") {
      ASSERT_EQ(mkfifo(build.FontPath().c_str(), 0600), 0);
    }
    if (c.fontFileAs == "directory") fs::create_directory(build.FontPath());
    // Taken after the obstacle is put in place, so the FIFO or directory itself counts among the
    // things the failed build must leave alone.
    const auto before = Snapshot(build.dir.path());
    build.request.baseFontFile = c.base;
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, FailureKind::kNotRegularFile);
    EXPECT_TRUE(Snapshot(build.dir.path()) == before);
    // Removes a FIFO or an empty directory, and does nothing in the first two cases, where no font
    // file stands. Without it the third case's FIFO would still hold the name at which the fourth
    // makes its directory.
    fs::remove(build.FontPath());
  }
}

TEST(FontBuildJob, BaseFileIsCheckedFirstAndOnlyRead) {
  BuildFixture build;
  const std::string base = build.dir.file("mine.vlm");
  std::string carried = std::string(CarriedData(kFontFileResource));
  carried[kGlyphTables[0].tableOffset] = 0x5A;  // a mark in a half-width cell, which no pass touches
  WriteWholeFile(base, carried);
  build.request.baseFontFile = base;
  ASSERT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_TRUE(ReadWholeFile(base) == carried);
  // Finding the mark in the output ties the built file to this base rather than to the carried
  // data.
  EXPECT_EQ(ReadWholeFile(build.FontPath())[kGlyphTables[0].tableOffset], 0x5A);

  // The built file itself may be the next base: it is read before it is replaced.
  build.request.baseFontFile = build.FontPath();
  EXPECT_TRUE(BuildFont(build.request).succeeded);
  EXPECT_EQ(ReadWholeFile(build.FontPath())[kGlyphTables[0].tableOffset], 0x5A);

  // Zeroing the first byte alters the code count at the front but not the length, so the size
  // check passes and the count check has to catch it.
  std::string wrongCount = carried;
  wrongCount[0] = 0;
  struct Case {
    const char* name;
    uint64_t size;              // a sparse file of this size, or
    std::string contents;       // these bytes
    FailureKind failure;
  };
  // The short file loses its first byte, which shifts the count as well, yet a wrong size is the
  // one failure expected: size is judged before count. The last case has neither a size nor
  // contents, so no file is made for it.
  const std::vector<Case> cases = {
      {"one byte too long", 0, carried + "x", FailureKind::kWrongFontFileSize},
      {"one byte too short", 0, carried.substr(1), FailureKind::kWrongFontFileSize},
      {"wrong count", 0, wrongCount, FailureKind::kWrongCodeCount},
      {"2 GB sparse", 2ull << 30, {}, FailureKind::kWrongFontFileSize},
      {"missing", 0, {}, FailureKind::kReadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = build.dir.file("case.vlm");
    // The cases share one path. Without this the "missing" case would find the 2 GB file of the
    // case before it and fail for its size instead of failing to be read.
    fs::remove(path);
    if (!c.contents.empty()) WriteWholeFile(path, c.contents);
    if (c.size != 0) {
      // resize_file needs an existing file, hence the empty one. The size, 2ull << 30, is
      // 2,147,483,648 bytes, one more than a signed 32-bit integer can hold.
      WriteWholeFile(path, "");
      fs::resize_file(path, c.size);
    }
    build.request.baseFontFile = path;
    // The font file left by the successful builds above; each refused base must leave these bytes
    // as they are.
    const std::string font = ReadWholeFile(build.FontPath());
    const FontBuildReport report = BuildFont(build.request);
    EXPECT_FALSE(report.succeeded);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].kind, c.failure) << DescribeFailure(report.failures[0]);
    EXPECT_TRUE(ReadWholeFile(build.FontPath()) == font);
  }
}

// A real limit of the system rather than an injected one: files may not grow past 20 MB.
TEST(FontBuildJob, AFileSizeLimitFailsTheBuildWithItsReason) {
  BuildFixture build;
  WriteWholeFile(build.FontPath(), "an earlier font file");
  const auto before = Snapshot(build.dir.path());
  // A file size limit holds for the whole process, and an unprivileged one cannot raise a lowered
  // hard limit again. The child takes the limit, so the tests that follow run without it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns EFBIG, which the build can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Just below the font file's 20,113,468 bytes, so the limit is met only near the end of the
    // file.
    const rlimit limit{20000000, 20000000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const FontBuildReport report = BuildFont(build.request);
    // A failed expectation in the child would be recorded only in the child's copy of the test
    // state, so the verdict travels to the parent as the exit status.
    const bool expected = !report.succeeded && report.failures.size() == 1 &&
                          DescribeFailure(report.failures[0]).find("larger than the system allows") != std::string::npos;
    // _exit leaves without running exit handlers or flushing the output buffers copied from the
    // parent, and keeps the child from going on into the remaining tests.
    _exit(expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED comes first because the exit status means something only for a child that was not
  // ended by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Snapshot(build.dir.path()) == before);
}

// A collection claiming 65,535 faces: only the face a build uses is handed to fontconfig, so adding it
// costs one face's query (the time of a build from it is in bench/font_file_collection_bench).
TEST(FontBuildJob, OnlyTheFaceUsedOfACollectionIsAdded) {
  TempDir dir;
  // The face gets a family name of its own, so that a later lookup can be answered only by this
  // file; the lookup before the add confirms that the name is not known yet.
  const std::vector<uint8_t> face = fontfixture::WithFamilyName(
      fontfixture::Bytes(ReadWholeFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")), 0, u"Velmora Many Faces");
  const std::string file = dir.file("many.ttc");
  WriteWholeFile(file, fontfixture::Text(fontfixture::HonestCollection(face, 0, 65535)));
  EXPECT_EQ(InstalledFamily("Velmora Many Faces"), "");
  // Face indices start at 0, so 65534 is the last of the 65,535 faces and 65535, tried at the end,
  // is the first one beyond them.
  ASSERT_EQ(AddFontFileFace(file.c_str(), 65534), 1) << "one face added, not the file's 65,535";
  EXPECT_EQ(InstalledFamily("Velmora Many Faces"), "Velmora Many Faces");
  EXPECT_TRUE(RemoveFontFileFace(file.c_str(), 65534));
  EXPECT_EQ(InstalledFamily("Velmora Many Faces"), "");
  EXPECT_FALSE(RemoveFontFileFace(file.c_str(), 65534)) << "removed as often as added";
  EXPECT_EQ(AddFontFileFace(file.c_str(), 65535), 0) << "no such face";
}

// A game folder the player may not look into (mode 000), and a font file they may not read: the build
// says so in both languages, never that the file is missing, and changes nothing.
TEST(FontBuildJob, WhatThePlayerMayNotReadIsSaidToBeSo) {
  BuildFixture build;
  std::string game(CarriedData(kFontFileResource));
  // The mark sets the file apart from the carried one, which the build would refuse as made by the
  // tool and not the game's own.
  game[kGlyphTables[0].tableOffset] = 0x5A;
  const std::string locked = build.dir.file("locked");
  const std::string unreadable = build.dir.file("unreadable");
  for (const std::string& folder : {locked, unreadable}) {
    fs::create_directory(folder);
    WriteWholeFile(folder + "/F_FONTJ.vlm", game);
  }
  // Two different obstacles: here the file cannot be opened, while in the other folder the file
  // keeps its mode but the folder cannot be entered.
  ASSERT_EQ(chmod((unreadable + "/F_FONTJ.vlm").c_str(), 0), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  // The parent must let another user through, or both cases would fail at the parent and not at
  // the obstacle they set up.
  ASSERT_EQ(chmod(build.dir.path().c_str(), 0755), 0);
  // Mode bits do not stop root, so the attempt runs as an unprivileged user. An empty result means
  // there was none to run as; otherwise the bool is the verdict, with details on stderr.
  const std::optional<bool> said = RunUnprivileged([&] {
    bool right = true;
    for (const std::string& folder : {locked, unreadable}) {
      FontBuildRequest request = build.request;
      request.directory = folder;
      request.original = FontBuildRequest::Original::kRequire;
      const FontBuildReport report = BuildFont(request);
      const std::optional<BuildFailure> check = CheckGameFontFile(folder + "/F_FONTJ.vlm");
      // The build and the direct check must word the problem alike. A build that reports no
      // failure becomes nullopt, then the text "no failure", which lacks the expected words and so
      // fails the test.
      for (const std::optional<BuildFailure>& failure :
           {report.failures.empty() ? std::nullopt : std::optional(report.failures[0]), check}) {
        const std::string english = failure ? DescribeFailure(*failure) : "no failure";
        const std::string chinese = failure ? DescribeFailureIn(*failure, Wording::kChinese) : "";
        if (english.find("permission denied") == std::string::npos ||
            chinese.find("没有权限") == std::string::npos || english.find("no such") != std::string::npos) {
          std::fprintf(stderr, "%s: %s / %s\n", folder.c_str(), english.c_str(), chinese.c_str());
          right = false;
        }
      }
    }
    return right;
  });
  if (!said) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_TRUE(*said);
  // The folder is opened again so that exists can look inside. Neither folder may have gained a
  // kept original, although the request asked for one.
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
  EXPECT_FALSE(fs::exists(locked + "/F_FONTJ.vlm.orig"));
  EXPECT_FALSE(fs::exists(unreadable + "/F_FONTJ.vlm.orig"));
}

}  // namespace
