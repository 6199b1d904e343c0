// The one decision about a game folder, the record beside it, and the install and restore built on them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "fontbuild/BuildChoice.h"
#include "fontbuild/BuildFailure.h"
#include "fontbuild/ChoiceFile.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/GameFolderState.h"
#include "fontbuild/InstallRecord.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"
#include "util/ContentHash.h"

namespace fs = std::filesystem;

namespace {

// XXH3-128 sanity values published with xxHash (cli/xsum_sanity_check.c, "XXH128" block, seed 0), over
// its test buffer: byte i is the top byte of PRIME32 * PRIME64^i (mod 2^64). Printed high half first.
std::vector<uint8_t> SanityBuffer(size_t length) {
  std::vector<uint8_t> buffer(length);
  uint64_t generator = 2654435761U;
  for (uint8_t& byte : buffer) {
    byte = static_cast<uint8_t>(generator >> 56);
    generator *= 11400714785074694797ULL;
  }
  return buffer;
}

TEST(ContentHash, IsXxh3With128BitsOnXxHashsPublishedValues) {
  const std::vector<uint8_t> buffer = SanityBuffer(2367);
  struct Vector {
    size_t length;
    const char* hash;
  };
  for (const Vector& v :
       {Vector{0, "99aa06d3014798d86001c324468d497f"}, Vector{1, "a6cd5e9392000f6ac44bdff4074eecdb"},
        Vector{222, "337e09641b948717f1aebd597cec6b3a"}, Vector{2048, "f736557fd47073a5dd59e2c3a5f038e0"},
        Vector{2367, "e89c0f6ff369b427cb37aeb9e5d361ed"}}) {
    SCOPED_TRACE(v.length);
    EXPECT_EQ(ContentHash(buffer.data(), v.length), v.hash);
  }
  // A file is hashed piece by piece: the same value as the bytes in one go.
  TempDir dir;
  WriteWholeFile(dir.file("sanity"), std::string(buffer.begin(), buffer.end()));
  EXPECT_EQ(FileContentHash(dir.file("sanity")), "e89c0f6ff369b427cb37aeb9e5d361ed");
  EXPECT_EQ(FileContentHash(dir.file("missing")), std::nullopt);
}

TEST(InstallRecord, ReadsBackWhatItWritesAndNothingElse) {
  const InstallRecord record{.version = "1.2.3",
                             .originalHash = std::string(32, 'a'),
                             .installedHash = std::string(32, 'b'),
                             .choice = "face=文泉驿微米黑\nbold=true\nsize=20=22\n"};
  const std::string text = FormatInstallRecord(record);
  EXPECT_EQ(ParseInstallRecord(text), record);
  EXPECT_EQ(text.find("pending="), std::string::npos) << "a record with no step under way is as it was";
  for (InstallRecord journal : {InstallRecord{.pendingHash = std::string(32, 'c')},
                                InstallRecord{.renewingHash = std::string(32, 'd')}}) {
    journal.version = record.version;
    journal.originalHash = record.originalHash;
    journal.choice = record.choice;
    EXPECT_EQ(ParseInstallRecord(FormatInstallRecord(journal)), journal);
  }
  EXPECT_NE(text.find("\n[build]\nface=文泉驿微米黑\n"), std::string::npos) << "the settings file's form";

  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ParseInstallRecord(crlf), record) << "an editor's line ends";
  for (const std::string& other : {std::string(), std::string("my notes about the game\n"),
                                   "[record]\n" + text, text.substr(0, text.find("original=")), [&] {
                                     std::string bad = text;
                                     bad.replace(bad.find("original=") + 9, 1, "Z");
                                     return bad;
                                   }()}) {
    EXPECT_EQ(ParseInstallRecord(other), std::nullopt) << other;
  }
}

// A file the game-font check accepts, told apart from others by one byte after the code count.
std::string GameFile(char mark) {
  std::string file("\x98\x1E\0\0", 4);
  file += mark;
  file.resize(fontfile::kFileSize, '\0');
  return file;
}
// A game font file a build can draw into: the carried one, marked in a half-width cell (which no build
// redraws, and by which the tool knows its own files).
std::string DrawableGameFile(char mark) {
  std::string file = std::string(CarriedData(kFontFileResource));
  file[fontfile::kGlyphTables[0].tableOffset + 100] = mark;
  return file;
}
std::string Hash(const std::string& bytes) {
  return ContentHash(bytes.data(), bytes.size());
}
std::string ToolMade() {
  return std::string(CarriedData(kFontFileResource));
}

// What one name of the folder holds in a case.
struct Put {
  enum class Kind { kNothing, kFile, kLinkToFile, kFolder } kind = Kind::kNothing;
  std::string bytes;
};
Put File(std::string bytes) {
  return {Put::Kind::kFile, std::move(bytes)};
}
Put Link(std::string bytes) {
  return {Put::Kind::kLinkToFile, std::move(bytes)};
}
Put Folder() {
  return {Put::Kind::kFolder, {}};
}

// False when the system makes no link there (a Windows without the right to make them).
bool Place(const std::string& path, const Put& put) {
  std::error_code error;
  switch (put.kind) {
    case Put::Kind::kNothing:
      break;
    case Put::Kind::kFile:
      WriteWholeFile(path, put.bytes);
      break;
    case Put::Kind::kFolder:
      fs::create_directory(path);
      break;
    case Put::Kind::kLinkToFile:
      WriteWholeFile(path + ".target", put.bytes);
      fs::create_symlink(path + ".target", path, error);
      break;
  }
  return !error;
}

std::string Record(const std::string& original, const std::string& installed) {
  return FormatInstallRecord({.version = "1",
                              .originalHash = Hash(original),
                              .installedHash = installed.empty() ? "" : Hash(installed),
                              .choice = "face=X\n"});
}

TEST(GameFolderState, OneStateAndOneReasonForEachFolder) {
  const std::string a = GameFile('A');  // the game's original
  const std::string b = GameFile('B');  // the tool's build of it
  const std::string c = GameFile('C');  // what a game update wrote
  struct Case {
    const char* name;
    Put font, original, record;
    FolderState state;
    std::optional<FailureKind> reason = std::nullopt;
  };
  const std::vector<Case> cases = {
      {"the game's own, nothing kept", File(a), {}, {}, FolderState::kOriginal},
      {"restored: equal to the original", File(a), File(a), File(Record(a, b)), FolderState::kOriginal},
      {"the recorded build", File(b), File(a), File(Record(a, b)), FolderState::kInstalled},
      {"installed before records", File(b), File(a), {}, FolderState::kInstalled},
      {"a game update", File(c), File(a), File(Record(a, b)), FolderState::kChanged},
      {"a first save stopped, then an update", File(c), File(a), File(Record(a, "")), FolderState::kChanged},
      {"game file missing", {}, File(a), File(Record(a, b)), FolderState::kGameFileMissing},
      {"original not the recorded one", File(b), File(c), File(Record(a, b)), FolderState::kNotUsable,
       FailureKind::kOriginalNotRecorded},
      {"original cut short",
       File(b),
       File(a.substr(0, 1000000)),
       {},
       FolderState::kNotUsable,
       FailureKind::kWrongFontFileSize},
      {"original a link", File(b), Link(a), {}, FolderState::kNotUsable, FailureKind::kIsLink},
      {"original a folder", File(b), Folder(), {}, FolderState::kNotUsable, FailureKind::kNotRegularFile},
      {"original made by the tool",
       File(b),
       File(ToolMade()),
       {},
       FolderState::kNotUsable,
       FailureKind::kOriginalMadeByTool},
      {"game file made by the tool, no original",
       File(ToolMade()),
       {},
       {},
       FolderState::kNotUsable,
       FailureKind::kNotTheGamesOwn},
      {"the recorded build, its original gone",
       File(b),
       {},
       File(Record(a, b)),
       FolderState::kNotUsable,
       FailureKind::kNotTheGamesOwn},
      {"game file not a game font",
       File("an earlier mod's text"),
       {},
       {},
       FolderState::kNotUsable,
       FailureKind::kWrongFontFileSize},
      {"game file a link", Link(a), {}, {}, FolderState::kNotUsable, FailureKind::kIsLink},
      {"game file a link, original kept",
       Link(b),
       File(a),
       {},
       FolderState::kNotUsable,
       FailureKind::kIsLink},
      {"nothing there", {}, {}, {}, FolderState::kNotUsable, FailureKind::kNoGameFile},
      {"a user's file at the record's name", File(a), {}, File("my notes"), FolderState::kOriginal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!Place(FontFilePathIn(dir.path()), c.font) || !Place(OriginalFilePathIn(dir.path()), c.original) ||
        !Place(RecordFilePathIn(dir.path()), c.record)) {
      std::printf("no link could be made here: case \"%s\" not run\n", c.name);
      continue;
    }
    const GameFolderState state = DecideGameFolder(dir.path());
    EXPECT_EQ(state.state, c.state);
    EXPECT_EQ(state.failure ? std::optional(state.failure->kind) : std::nullopt, c.reason);
    EXPECT_EQ(state.recordInTheWay.has_value(),
              c.record.kind == Put::Kind::kFile && c.record.bytes == "my notes");
  }

  TempDir dir;
  const GameFolderState gone = DecideGameFolder(dir.file("not there"));
  EXPECT_EQ(gone.state, FolderState::kUnreadable);
  EXPECT_EQ(gone.failure->kind, FailureKind::kDirectoryUnusable);
  WriteWholeFile(dir.file("a file"), "x");
  EXPECT_EQ(DecideGameFolder(dir.file("a file")).state, FolderState::kUnreadable);
}

TEST(GameFolderState, AChangedFileThatCannotBeAnOriginalIsSaidSo) {
  TempDir dir;
  WriteWholeFile(FontFilePathIn(dir.path()), "an earlier mod's text");
  WriteWholeFile(OriginalFilePathIn(dir.path()), GameFile('A'));
  WriteWholeFile(RecordFilePathIn(dir.path()), Record(GameFile('A'), GameFile('B')));
  const GameFolderState state = DecideGameFolder(dir.path());
  EXPECT_EQ(state.state, FolderState::kChanged);
  ASSERT_TRUE(state.changedFileRefused);
  EXPECT_EQ(state.changedFileRefused->kind, FailureKind::kWrongFontFileSize);
}

// A build of the tool's is told by its cells where the record does not name it: it differs from the
// original only where a build redraws. Such a file is installed (restorable as it is), never a game update.
TEST(GameFolderState, AToolBuildTheRecordDoesNotNameIsNoGameUpdate) {
  const std::string a = DrawableGameFile('A');
  const uint32_t drawn = CodeMaps::Carried()->MappedSlots().at(0);
  std::string built = a;  // a as a build of it leaves it: one redrawn cell differs
  built[fontfile::CodeCellOffset(fontfile::kGlyphTables[1], drawn) + 5] ^= 0x11;
  std::string halfWidth = a;  // a game update of a cell no build draws
  halfWidth[fontfile::kGlyphTables[2].tableOffset + 7] ^= 0x11;
  std::string codeTable = built;  // and of the code table, beside a redrawn cell
  codeTable[fontfile::kCodeTableOffset + 2 * 100] ^= 0x01;
  std::string undrawnCell = a;
  for (uint32_t slot = 0; slot < fontfile::kCodeCount; ++slot) {
    if (CodeMaps::Carried()->CharacterForSlot(slot) == 0) {
      undrawnCell[fontfile::CodeCellOffset(fontfile::kGlyphTables[0], slot)] ^= 0x11;
      break;
    }
  }
  struct Case {
    const char* name;
    std::string font;
    FolderState state;
  };
  const std::vector<Case> cases = {
      {"a build from the original", built, FolderState::kInstalled},
      {"a build from the carried file", ToolMade(), FolderState::kInstalled},
      {"a half-width cell changed", halfWidth, FolderState::kChanged},
      {"the code table changed", codeTable, FolderState::kChanged},
      {"a cell no build draws changed", undrawnCell, FolderState::kChanged},
  };
  TempDir dir;
  WriteWholeFile(OriginalFilePathIn(dir.path()), a);
  WriteWholeFile(RecordFilePathIn(dir.path()), Record(a, GameFile('B')));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(FontFilePathIn(dir.path()), c.font);
    const GameFolderState state = DecideGameFolder(dir.path());
    EXPECT_EQ(state.state, c.state);
    EXPECT_FALSE(state.installedAsRecorded) << "the record names another file";
    EXPECT_FALSE(state.changedFileRefused);
  }
}

// The record is written before each step that changes the folder, so that a run cut short anywhere reads as
// the state before the step or after it, never as a game update that did not happen.
TEST(GameFolderState, AStepCutShortReadsAsBeforeOrAfterIt) {
  const std::string a = GameFile('A');   // the game's original
  const std::string b = GameFile('B');   // the build installed
  const std::string b2 = GameFile('b');  // the build the next install was putting in place
  const std::string c = GameFile('C');   // what a game update wrote
  const auto journal = [](const std::string& original, const std::string& installed, const std::string& pending,
                          const std::string& renewing) {
    return FormatInstallRecord({.version = "1",
                                .originalHash = Hash(original),
                                .installedHash = installed.empty() ? "" : Hash(installed),
                                .pendingHash = pending.empty() ? "" : Hash(pending),
                                .renewingHash = renewing.empty() ? "" : Hash(renewing),
                                .choice = "face=X\n"});
  };
  struct Case {
    const char* name;
    std::string font, original, record;
    FolderState state;
    bool asRecorded = false;
    std::string recordedOriginal = {};  // the original the settled record names
  };
  const std::vector<Case> cases = {
      {"install stopped before the replace", b, a, journal(a, b, b2, ""), FolderState::kInstalled, false, a},
      {"install stopped after the replace", b2, a, journal(a, b, b2, ""), FolderState::kInstalled, true, a},
      {"first install stopped after the replace", b2, a, journal(a, "", b2, ""), FolderState::kInstalled, true, a},
      {"first install stopped before the replace", a, a, journal(a, "", b2, ""), FolderState::kOriginal, false, a},
      {"update stopped before the original", c, a, journal(a, b, "", c), FolderState::kChanged, false, a},
      {"update stopped after the original", c, c, journal(a, b, "", c), FolderState::kOriginal, false, c},
      {"update taken, its install stopped after the replace", b2, c, journal(c, "", b2, ""),
       FolderState::kInstalled, true, c},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteWholeFile(FontFilePathIn(dir.path()), c.font);
    WriteWholeFile(OriginalFilePathIn(dir.path()), c.original);
    WriteWholeFile(RecordFilePathIn(dir.path()), c.record);
    const GameFolderState state = DecideGameFolder(dir.path());
    EXPECT_EQ(state.state, c.state);
    EXPECT_EQ(state.installedAsRecorded, c.asRecorded);
    ASSERT_TRUE(state.record);
    EXPECT_EQ(state.record->originalHash, Hash(c.recordedOriginal));
    EXPECT_TRUE(state.record->renewingHash.empty()) << "settled";
  }

  TempDir dir;  // a record taking another file than the one now kept: not ours to guess
  WriteWholeFile(FontFilePathIn(dir.path()), c);
  WriteWholeFile(OriginalFilePathIn(dir.path()), GameFile('D'));
  WriteWholeFile(RecordFilePathIn(dir.path()), journal(a, b, "", c));
  const GameFolderState state = DecideGameFolder(dir.path());
  EXPECT_EQ(state.state, FolderState::kNotUsable);
  EXPECT_EQ(state.failure->kind, FailureKind::kOriginalNotRecorded);
}

TEST(GameFolderState, TheCacheReadsAFileAgainOnlyWhenItChanged) {
  TempDir dir;
  WriteWholeFile(FontFilePathIn(dir.path()), GameFile('B'));
  WriteWholeFile(OriginalFilePathIn(dir.path()), GameFile('A'));
  FileHashCache cache;
  EXPECT_EQ(DecideGameFolder(dir.path(), &cache).state, FolderState::kInstalled);
  // Same size, new time: read again, and found equal to the original.
  WriteWholeFile(FontFilePathIn(dir.path()), GameFile('A'));
  fs::last_write_time(FontFilePathIn(dir.path()), fs::file_time_type::clock::now() + std::chrono::hours(1));
  EXPECT_EQ(DecideGameFolder(dir.path(), &cache).state, FolderState::kOriginal);
}

// ---- Install and restore, through the one decision ----

class GameFolderInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    choice.face = "WenQuanYi Micro Hei";
    choice.gameFolder = dir.path();
    choice.tables[0].height = 22;
    request = RequestForChoice(choice).request;
    request.output.text = [](const char*) {};
  }
  std::string Font() const { return ReadWholeFile(FontFilePathIn(dir.path())); }
  std::string Original() const { return ReadWholeFile(OriginalFilePathIn(dir.path())); }
  std::string Previous() const { return ReadWholeFile(PreviousOriginalPathIn(dir.path())); }
  FolderState State() const { return DecideGameFolder(dir.path()).state; }

  TempDir dir;
  BuildChoice choice;
  FontBuildRequest request;
};

TEST_F(GameFolderInstall, AGameUpdateBecomesTheNewOriginalOnlyWhenAskedAndTheEarlierIsKeptOnce) {
  const std::string a = DrawableGameFile('A');
  WriteWholeFile(FontFilePathIn(dir.path()), a);
  FontBuildReport first = BuildFont(request);
  ASSERT_TRUE(first.succeeded) << (first.failures.empty() ? "" : DescribeFailure(first.failures[0]));
  EXPECT_TRUE(first.originalKept);
  EXPECT_FALSE(first.recordFailure);
  EXPECT_EQ(Original(), a);
  const RecordFound found = ReadInstallRecord(dir.path());
  ASSERT_EQ(found.presence, RecordFound::Presence::kOurs);
  EXPECT_EQ(found.record.originalHash, Hash(a));
  EXPECT_EQ(found.record.installedHash, Hash(Font()));
  // The choice the build was made from, less the folder it went to (the record sits in it).
  BuildChoice recorded = choice;
  recorded.gameFolder.clear();
  const ParsedChoice read = ParseChoice(found.record.choice);
  EXPECT_EQ(read.choice, recorded) << found.record.choice;
  EXPECT_TRUE(read.ignored.empty() && read.unknown.empty()) << found.record.choice;
  EXPECT_EQ(State(), FolderState::kInstalled);

  // The game writes a new font file: not taken unless the request says so, and nothing changes.
  const std::string c = DrawableGameFile('C');
  WriteWholeFile(FontFilePathIn(dir.path()), c);
  EXPECT_EQ(State(), FolderState::kChanged);
  FontBuildReport refused = BuildFont(request);
  ASSERT_FALSE(refused.succeeded);
  EXPECT_EQ(refused.failures.at(0).kind, FailureKind::kChangedSinceInstall);
  EXPECT_EQ(Font(), c);
  EXPECT_EQ(Original(), a);
  EXPECT_FALSE(FileExists(PreviousOriginalPathIn(dir.path())));

  request.takeChangedFile = true;
  FontBuildReport renewed = BuildFont(request);
  ASSERT_TRUE(renewed.succeeded);
  EXPECT_TRUE(renewed.originalRenewed);
  EXPECT_EQ(Original(), c);
  EXPECT_EQ(Previous(), a);
  EXPECT_EQ(State(), FolderState::kInstalled);

  // A second update: the older .previous is replaced, once.
  const std::string d = DrawableGameFile('D');
  WriteWholeFile(FontFilePathIn(dir.path()), d);
  ASSERT_TRUE(BuildFont(request).succeeded);
  EXPECT_EQ(Original(), d);
  EXPECT_EQ(Previous(), c);
}

// The record is written before F_FONTJ.vlm is replaced: when it cannot be, nothing is replaced.
TEST_F(GameFolderInstall, AnInstallWhoseRecordCannotBeWrittenReplacesNothing) {
  const std::string a = DrawableGameFile('A');
  WriteWholeFile(FontFilePathIn(dir.path()), a);
  ASSERT_TRUE(BuildFont(request).succeeded);
  const std::string installed = Font();
  const std::string record = ReadWholeFile(RecordFilePathIn(dir.path()));
  EXPECT_EQ(record.find("pending="), std::string::npos) << "no step under way once the install is done";

  request.tables[0].height = 23;
  request.output.injectFailure = [](BuildOperation operation, int) -> uint32_t {
    return operation == BuildOperation::kWriteRecord ? ERROR_ACCESS_DENIED : 0;
  };
  const FontBuildReport report = BuildFont(request);
  ASSERT_FALSE(report.succeeded);
  EXPECT_EQ(report.failures.at(0).kind, FailureKind::kWriteFailed);
  EXPECT_EQ(report.failures.at(0).subject, RecordFilePathIn(dir.path()));
  EXPECT_EQ(Font(), installed);
  EXPECT_EQ(ReadWholeFile(RecordFilePathIn(dir.path())), record);
  EXPECT_EQ(Original(), a);
}

TEST_F(GameFolderInstall, RestoreRefusesToUndoAGameUpdateUnlessForced) {
  const std::string a = GameFile('A');
  WriteWholeFile(OriginalFilePathIn(dir.path()), a);
  WriteWholeFile(FontFilePathIn(dir.path()), GameFile('B'));
  WriteWholeFile(RecordFilePathIn(dir.path()), Record(a, GameFile('B')));
  ASSERT_EQ(RestoreOriginal(dir.path()), std::nullopt);
  EXPECT_EQ(Font(), a);
  EXPECT_EQ(State(), FolderState::kOriginal) << "after a restore the folder reads as the game's own";
  bool already = false;
  EXPECT_EQ(RestoreOriginal(dir.path(), false, &already), std::nullopt);
  EXPECT_TRUE(already);

  WriteWholeFile(FontFilePathIn(dir.path()), GameFile('C'));
  const std::optional<BuildFailure> refused = RestoreOriginal(dir.path());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, FailureKind::kChangedSinceInstall);
  EXPECT_EQ(Font(), GameFile('C'));
  EXPECT_EQ(RestoreOriginal(dir.path(), true), std::nullopt);
  EXPECT_EQ(Font(), a);

  fs::remove(FontFilePathIn(dir.path()));
  EXPECT_EQ(State(), FolderState::kGameFileMissing);
  EXPECT_EQ(RestoreOriginal(dir.path()), std::nullopt);
  EXPECT_EQ(Font(), a);
}

// A file of the user's at the record's or at the .previous name is never overwritten: the install stops
// before anything is written, and says why.
TEST_F(GameFolderInstall, AUsersFileAtTheRecordsOrThePreviousNameStopsTheInstall) {
  const std::string a = GameFile('A');
  WriteWholeFile(FontFilePathIn(dir.path()), a);
  for (const Put& theirs : {File("my notes"), Folder(), Link(Record(a, ""))}) {
    SCOPED_TRACE(static_cast<int>(theirs.kind));
    fs::remove_all(RecordFilePathIn(dir.path()));
    if (!Place(RecordFilePathIn(dir.path()), theirs)) continue;  // no links on this system
    const FontBuildReport report = BuildFont(request);
    ASSERT_FALSE(report.succeeded);
    EXPECT_EQ(report.failures.at(0).kind, FailureKind::kRecordInTheWay);
    EXPECT_FALSE(FileExists(OriginalFilePathIn(dir.path()))) << "nothing kept before the refusal";
    EXPECT_EQ(Font(), a);
    if (theirs.kind == Put::Kind::kFile) {
      EXPECT_EQ(ReadWholeFile(RecordFilePathIn(dir.path())), "my notes");
    }
  }

  fs::remove_all(RecordFilePathIn(dir.path()));
  WriteWholeFile(OriginalFilePathIn(dir.path()), a);
  WriteWholeFile(RecordFilePathIn(dir.path()), Record(a, GameFile('B')));
  WriteWholeFile(FontFilePathIn(dir.path()), GameFile('C'));
  WriteWholeFile(PreviousOriginalPathIn(dir.path()), "my own backup notes");
  request.takeChangedFile = true;
  const FontBuildReport report = BuildFont(request);
  ASSERT_FALSE(report.succeeded);
  EXPECT_EQ(report.failures.at(0).kind, FailureKind::kPreviousInTheWay);
  EXPECT_EQ(Previous(), "my own backup notes");
  EXPECT_EQ(Original(), a);
  EXPECT_EQ(Font(), GameFile('C'));
}

}  // namespace
