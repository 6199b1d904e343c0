/*
 * Builds made-up Steam libraries and install folders in temporary directories and checks what the
 * game search reports about them. The helpers write files that pass or narrowly fail as a game's
 * font file; some tests feed library-list text straight to the parser, the others fill a
 * GameSearchPlaces and hand it to the search. The folders have to be on disk before a search runs
 * or an expected path is made canonical. Comparing whole vectors pins the order of the results as
 * well as their content.
 */
#include "fontbuild/GameSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "TempDir.h"
#include "fontbuild/FontFileLayout.h"
#include "platform/Paths.h"
#include "platform/GameSearchPlaces.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// ---- Fabricated layouts ----

std::string Join(const std::string& folder, const std::string& relative) { return (fs::path(folder) / relative).string(); }

void MakeFile(const std::string& path, const std::string& contents) {
  fs::create_directories(fs::path(path).parent_path());
  WriteWholeFile(path, contents);
}

// A game font file as far as the search can tell: the code count, then the game's size (sparse).
void MakeGameFontFile(const std::string& folder, uint32_t codeCount = fontfile::kCodeCount,
                      uint64_t size = fontfile::kFileSize) {
  const std::string path = Join(folder, fontfile::kFontFileName);
  // The count is stored lowest byte first whatever the machine's own order: 7831 is 0x1E97 and
  // becomes 97 1E 00 00.
  const char start[4] = {static_cast<char>(codeCount & 0xFF), static_cast<char>(codeCount >> 8 & 0xFF),
                         static_cast<char>(codeCount >> 16 & 0xFF), static_cast<char>(codeCount >> 24)};
  MakeFile(path, std::string(start, 4));
  // Resizing needs an existing file, so the four bytes are written first; what it adds reads as
  // zeros.
  fs::resize_file(path, size);
}

std::string Common(const std::string& library) { return Join(library, "steamapps/common"); }

// A libraryfolders.vdf as Steam writes it today, naming the given libraries.
std::string LibraryFoldersText(const std::vector<std::string>& libraries) {
  std::string text = "\"libraryfolders\"\n{\n";
  for (size_t i = 0; i < libraries.size(); ++i) {
    std::string escaped;
    // Backslashes are doubled, so D:\SteamLibrary is written as D:\\SteamLibrary. Quotes are left
    // as they are, so the paths given here must hold none.
    for (char c : libraries[i]) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // The label and the nested apps block are there as quoted strings that are not libraries: a
    // parser that took any value for a path would list them.
    text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + escaped +
            "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"0\"\n\t\t}\n\t}\n";
  }
  return text + "}\n";
}

// Resolves links, so an expected path still matches when the temporary directory itself lies
// behind one. It throws for a path that does not exist, so call it only after the folder is made.
std::string Canonical(const std::string& path) { return fs::canonical(path).string(); }

// Every name under a folder (links not followed) with its size and time: what a search must leave alone.
std::map<std::string, std::string> Listing(const std::string& folder) {
  // Keyed by path, so two listings compare equal whatever order the directory iterator returns
  // names in.
  std::map<std::string, std::string> listing;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    // Asks about the entry itself: a link is recorded as a link, not as the folder it points to.
    const fs::file_status status = it->symlink_status();
    std::string facts = std::to_string(static_cast<int>(status.type()));
    if (status.type() == fs::file_type::regular) facts += " " + std::to_string(it->file_size());
    // Folders get a time too, so a file created and deleted again can still show through its
    // parent. The time is read through a link, so a link that points nowhere would throw here.
    facts += " " + std::to_string(fs::last_write_time(it->path()).time_since_epoch().count());
    listing[it->path().string()] = facts;
  }
  return listing;
}

// ---- libraryfolders.vdf ----

TEST(LibraryFoldersTest, ReadsBothFormsAndToleratesBrokenText) {
  const struct {
    const char* name;
    // A std::string rather than a char pointer, because the binary noise begins with a NUL, which
    // would end a C string at once.
    std::string text;
    std::vector<std::string> folders;
  } cases[] = {
      {"today's form", LibraryFoldersText({"/home/me/.local/share/Steam", "/mnt/games/SteamLibrary"}),
       {"/home/me/.local/share/Steam", "/mnt/games/SteamLibrary"}},
      {"escaped Windows paths", LibraryFoldersText({"C:\\Program Files (x86)\\Steam", "D:\\SteamLibrary"}),
       {"C:\\Program Files (x86)\\Steam", "D:\\SteamLibrary"}},
      {"the older numbered form", "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1\"\n\t\"1\"\t\"E:\\\\Games\"\n}\n",
       {"E:\\Games"}},
      {"comments and an escaped quote", "// made by hand\n\"libraryfolders\" { \"0\" { \"path\" \"/a \\\"b\\\"\" } }",
       {"/a \"b\""}},
      {"an unterminated string", "\"libraryfolders\" { \"0\" { \"path\" \"/cut/off", {"/cut/off"}},
      {"more closing braces than opening", "}}}} \"path\" \"/x\" }}", {"/x"}},
      {"a key without a value", "\"libraryfolders\" { \"path\" }", {}},
      {"an empty path", "\"libraryfolders\" { \"0\" { \"path\" \"\" } }", {}},
      {"nothing", "", {}},
      {"binary noise", std::string("\0\xFF{\"\x01}path\"\xFE", 11), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLibraryFolders(c.text), c.folders) << c.name;
  }
}

TEST(LibraryFoldersTest, HugeOrDeeplyNestedTextEndsWithABoundedList) {
  std::string many;
  // The paths all differ, so it is the limit that shortens the list and not the dropping of
  // duplicates.
  for (int i = 0; i < 10000; ++i) many += "\"path\" \"/library/" + std::to_string(i) + "\"\n";
  const std::vector<std::string> folders = ParseLibraryFolders(many);
  // Fatal on a mismatch, because front() on an empty vector is undefined.
  ASSERT_EQ(folders.size(), kMaxListedLibraries);
  EXPECT_EQ(folders.front(), "/library/0");

  // Only the first MiB is read: a path past it is not seen.
  const std::string padded = std::string(kMaxLibraryFoldersBytes, '{') + "\"path\" \"/after\"";
  // The padding doubles as the nesting check: every byte of it opens another block that is never
  // closed.
  EXPECT_TRUE(ParseLibraryFolders(padded).empty());
}

// ---- The search ----

class GameSearchTest : public ::testing::Test {
 protected:
  TempDir home;
  TempDir otherDrive;  // a library elsewhere, as on another disk
  // Members are initialised in the order they are declared, so this has to stay below home. It is
  // only a path; each test creates what it needs under it.
  std::string steam = Join(home.path(), ".local/share/Steam");
};

TEST_F(GameSearchTest, FindsGamesInEveryListedLibraryOnceAndOnlyThere) {
  MakeGameFontFile(Join(Common(steam), "Game One/data"));         // one level down
  MakeGameFontFile(Join(Common(steam), "Game Two/a/b/c"));        // three levels: the deepest
  MakeGameFontFile(Join(Common(steam), "Too Deep/a/b/c/d"));      // four: not looked at
  // One byte short, with the right count, so only the size check can turn it down; the next file
  // has the right size and only its count is wrong.
  MakeGameFontFile(Join(Common(steam), "Wrong Size"), fontfile::kCodeCount, fontfile::kFileSize - 1);
  MakeGameFontFile(Join(Common(steam), "Wrong Count"), 7831);
  MakeFile(Join(Common(steam), "Empty Name/F_FONTJ.vlm"), "");
  MakeGameFontFile(Join(steam, "steamapps/Not Common"));          // outside common/
  MakeGameFontFile(Join(Common(otherDrive.path()), "Game Three"));
  // The list names the install itself besides the other drive, so the install is reachable as a
  // root and as a listed library, yet its games must come out once.
  MakeFile(Join(steam, "steamapps/libraryfolders.vdf"), LibraryFoldersText({steam, otherDrive.path()}));
#ifndef _WIN32
  fs::create_directories(Join(home.path(), ".steam"));
  fs::create_directory_symlink(steam, Join(home.path(), ".steam/steam"));  // Steam's own link to itself
#endif
  // Taken once the layout is complete, since anything made later would look like a change by the
  // search.
  const auto before = Listing(home.path());

  GameSearchPlaces places;
  places.steamRoots = SteamRootsUnderHome(home.path());
  const std::vector<std::string> found = FindGameFolders(places);

  // The install's own library comes before the one it lists, and games within a library come in
  // name order.
  EXPECT_EQ(found, (std::vector<std::string>{Canonical(Join(Common(steam), "Game One/data")),
                                              Canonical(Join(Common(steam), "Game Two/a/b/c")),
                                              Canonical(Join(Common(otherDrive.path()), "Game Three"))}));
  EXPECT_EQ(Listing(home.path()), before) << "the search wrote something";
  // Both libraries have a common folder with a game in it; the first one is offered.
  EXPECT_EQ(LikelyGameParent(places), Canonical(Common(steam)));
}

TEST_F(GameSearchTest, EachLinuxSteamInstallIsALibrary) {
  const std::string flatpak = Join(home.path(), ".var/app/com.valvesoftware.Steam/.local/share/Steam");
  const std::string snap = Join(home.path(), "snap/steam/common/.local/share/Steam");
  // Neither install gets a libraryfolders.vdf, so each must count as a library without being
  // listed.
  MakeGameFontFile(Join(Common(flatpak), "Game"));
  MakeGameFontFile(Join(Common(snap), "Game"));
  GameSearchPlaces places;
  places.steamRoots = SteamRootsUnderHome(home.path());
  EXPECT_EQ(FindGameFolders(places),
            (std::vector<std::string>{Canonical(Join(Common(flatpak), "Game")), Canonical(Join(Common(snap), "Game"))}));
}

// The registry may name Steam's folder in another case or with forward slashes, and its library list in
// yet another spelling: one place, listed once, as the system compares paths.
TEST_F(GameSearchTest, OneFolderSpelledTwoWaysIsListedOnce) {
  MakeGameFontFile(Join(Common(steam), "Game"));
  // The game is made first because the folder must exist to be made canonical.
  std::string otherSpelling = Canonical(steam);
#ifdef _WIN32
  // Windows ignores case and takes either slash. The cast to unsigned char matters: toupper is
  // undefined for a negative char.
  for (char& c : otherSpelling) c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  otherSpelling += '/';
#else
  // Case tells folders apart here, so the second spelling adds a "." step instead: different text,
  // same folder.
  otherSpelling += "/./";
#endif
  WriteWholeFile(Join(steam, "steamapps/libraryfolders.vdf"), LibraryFoldersText({otherSpelling}));
  GameSearchPlaces places;
  // With the list written above, the folder now arrives as two roots, a listed library and a
  // library given directly.
  places.steamRoots = {steam, otherSpelling};
  places.libraries = {otherSpelling};
  EXPECT_EQ(FindGameFolders(places).size(), 1u);
}

TEST_F(GameSearchTest, BrokenLibraryListsStillLeaveTheInstallItself) {
  MakeGameFontFile(Join(Common(steam), "Game"));
  const std::string vdf = Join(steam, "steamapps/libraryfolders.vdf");
  GameSearchPlaces places;
  places.steamRoots = {steam};
  const std::vector<std::string> expected = {Canonical(Join(Common(steam), "Game"))};
  // In turn: 3 MiB of open braces, well past the read limit; a folder that does not exist; a path
  // to a file, the list itself; and bytes that make no sensible name. Each must add nothing and
  // lose nothing.
  for (const std::string& text :
       {std::string(3 << 20, '{'), std::string("\"libraryfolders\" { \"0\" { \"path\" \"/no/such/folder\" } }"),
        LibraryFoldersText({fs::path(vdf).string()}), std::string("\"path\" \"\x01\x02\xFF\"")}) {
    WriteWholeFile(vdf, text);
    // The message shows only the start of the text, as one case is megabytes long.
    EXPECT_EQ(FindGameFolders(places), expected) << text.substr(0, 60);
  }
#ifndef _WIN32
  // A pipe in its place is never opened: opening one blocks until a writer comes.
  fs::remove(vdf);
  // mkfifo fails if the name is taken, hence the removal before it. The check is fatal because
  // without a pipe the search would pass having tested only a missing list.
  ASSERT_EQ(mkfifo(vdf.c_str(), 0600), 0);
  EXPECT_EQ(FindGameFolders(places), expected);
#endif
}

#ifndef _WIN32
TEST_F(GameSearchTest, LinksLoopingOrLeavingTheLibraryAreNotFollowed) {
  const std::string game = Join(Common(steam), "Game");
  fs::create_directories(Join(game, "a"));
  fs::create_directory_symlink(game, Join(game, "a/loop"));           // back up: a loop
  fs::create_directory_symlink(Join(game, "a"), Join(game, "a/self")); // itself
  MakeGameFontFile(Join(otherDrive.path(), "Elsewhere"));
  fs::create_directory_symlink(Join(otherDrive.path(), "Elsewhere"), Join(game, "out"));
  fs::create_directory_symlink(Join(otherDrive.path(), "Elsewhere"), Join(Common(steam), "Linked Game"));
  // The target is a valid font file by size and count, so only its place outside the library can
  // rule it out.
  fs::create_symlink(Join(otherDrive.path(), "Elsewhere/F_FONTJ.vlm"), Join(game, "F_FONTJ.vlm"));
  GameSearchPlaces places;
  places.steamRoots = {steam};
  EXPECT_TRUE(FindGameFolders(places).empty());

  // A link that stays inside the library is followed, and the folder is named once.
  fs::remove(Join(game, "F_FONTJ.vlm"));
  // Reachable directly, through "inside", and through the loops left in place above, so this also
  // checks that the canonical path is what gets reported.
  MakeGameFontFile(Join(game, "a/real"));
  fs::create_directory_symlink(Join(game, "a/real"), Join(game, "inside"));
  EXPECT_EQ(FindGameFolders(places), std::vector<std::string>{Canonical(Join(game, "a/real"))});
}
#endif

TEST_F(GameSearchTest, InstallFoldersAndDriveLibrariesAreSearchedLikeSteamsOwn) {
  const std::string programs = Join(home.path(), "Program Files");
  MakeGameFontFile(Join(programs, "Publisher/The Game"));
  MakeGameFontFile(Join(Common(Join(otherDrive.path(), "SteamLibrary")), "Game"));
  // The Steam root does not exist and must be passed over without ending the search; the results
  // have to come from the drive and the install folder alone.
  const GameSearchPlaces places =
      WindowsGameSearchPlaces({Join(home.path(), "no steam here")}, {otherDrive.path() + kPathSeparator}, {programs});
  EXPECT_EQ(FindGameFolders(places),
            (std::vector<std::string>{Canonical(Join(Common(Join(otherDrive.path(), "SteamLibrary")), "Game")),
                                      Canonical(Join(programs, "Publisher/The Game"))}));
  // A drive may come with or without its trailing backslash; either way exactly one stands before
  // SteamLibrary.
  EXPECT_EQ(WindowsGameSearchPlaces({}, {"C:\\", "D:"}, {}).libraries,
            (std::vector<std::string>{"C:\\SteamLibrary", "D:\\SteamLibrary"}));
}

// Past its entry limit the search ends with what it found, and says it was cut short and after how many
// entries; a search that looked everywhere was not.
TEST_F(GameSearchTest, TheEntryLimitCutsTheSearchShortAndSaysSo) {
  MakeGameFontFile(Join(Common(steam), "A Game"));
  // The letters fix the order of the walk: A is finished before the limit, B uses up the rest, and
  // C is not entered.
  for (int i = 0; i < 10; ++i) MakeFile(Join(Common(steam), "B Big/file" + std::to_string(i)), "");
  MakeGameFontFile(Join(Common(steam), "C Never Reached"));
  GameSearchPlaces places;
  places.steamRoots = {steam};
  const std::string first = Canonical(Join(Common(steam), "A Game"));

  // common's 3 games, A's font file, 4 of B's 10 files.
  places.maxEntries = 8;
  const GameSearchResult cut = SearchForGame(places);
  EXPECT_TRUE(cut.cutShort);
  // The names in common are counted before any game is entered: 3 + 1 + 4 = 8. C is therefore
  // counted as an entry although its font file is never seen.
  EXPECT_EQ(cut.entriesVisited, 8u);
  EXPECT_EQ(cut.folders, std::vector<std::string>{first});
  EXPECT_EQ(cut.likelyParent, Canonical(Common(steam)));

  places.maxEntries = kMaxGameSearchEntries;
  const GameSearchResult whole = SearchForGame(places);
  EXPECT_FALSE(whole.cutShort);
  // The same walk uncut: 3 names in common, A's font file, B's 10 files and C's font file make 15.
  EXPECT_EQ(whole.entriesVisited, 3u + 1 + 10 + 1);
  EXPECT_EQ(whole.folders, (std::vector<std::string>{first, Canonical(Join(Common(steam), "C Never Reached"))}));
}

TEST_F(GameSearchTest, AStopRequestEndsTheSearchWithNothingMore) {
  MakeGameFontFile(Join(Common(steam), "Game"));
  GameSearchPlaces places;
  places.steamRoots = {steam};
  // Set before the search begins, so even a game that is there must not be reported. Being const,
  // the flag can only be read by the search.
  const std::atomic<bool> stop{true};
  EXPECT_TRUE(FindGameFolders(places, &stop).empty());
  // With no places given there is nothing to walk, which is an empty answer and not an error.
  EXPECT_TRUE(FindGameFolders(GameSearchPlaces{}).empty());
  EXPECT_EQ(LikelyGameParent(GameSearchPlaces{}), "");
}

}  // namespace
