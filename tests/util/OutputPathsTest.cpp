#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/OutputPaths.h"

namespace {

TEST(OutputPathsTest, WindowsDeviceNamesWithAnyCaseAndExtension) {
  for (const char* name : {"CON", "con", "Nul", "PRN", "aux", "COM1", "com9", "LPT1", "lpt9", "NUL.png",
                           "con.tar.gz", "CON .txt", "AUX ", "CONIN$", "conout$"}) {
    EXPECT_TRUE(IsWindowsDeviceName(name)) << name;
  }
  for (const char* name :
       {"CONSOLE", "COM", "COM0", "COM10", "LPT", "xCON", "NULL.png", "preview.png", ".con", ""}) {
    EXPECT_FALSE(IsWindowsDeviceName(name)) << name;
  }
  for (const char* name : {"out ", "out.", "a..", "游戏 "}) EXPECT_TRUE(EndsInBlankOrDot(name)) << name;
  for (const char* name : {"out", " out", ".out", "游戏", ""}) EXPECT_FALSE(EndsInBlankOrDot(name)) << name;
}

// On Windows such names write somewhere else than they say (a device, or the name without its end); on
// other systems they are ordinary names a player may have chosen, and are left alone.
TEST(OutputPathsTest, RefusedOutputNamesAreWindowsOnes) {
  struct Case {
    const char* path;
    const char* refusedOnWindows;
  };
  const std::vector<Case> cases = {
      {"CON", "CON"},
      {"nul.png", "nul.png"},
      {"C:\\games\\LPT1\\out", "LPT1"},
      {"out ", "out "},
      {"D:/work/out./x.png", "out."},
      {"C:\\games\\..\\.\\out\\", ""},
      {"C:", ""},
      {"preview.png", ""},
      {"\\\\server\\share\\游戏\\F_FONTJ.vlm", ""},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    EXPECT_EQ(RefusedOutputName(c.path), c.refusedOnWindows) << c.path;
#else
    EXPECT_EQ(RefusedOutputName(c.path), "") << c.path;
#endif
  }
}

TEST(OutputPathsTest, AFolderLimitLeavesRoomForTheWorkingFiles) {
  const std::optional<FolderPathLimit> limit = BuildFolderTooLong(std::string(400, 'a'));
  ASSERT_TRUE(limit.has_value());
  // A working map's path is the folder, the working folder's name, DATA1 and two separators; the
  // dictionary holds 259 bytes of it.
#ifdef _WIN32
  EXPECT_EQ(limit->characters, 223u) << "every working file within 259 UTF-16 units";
  EXPECT_EQ(limit->chineseCharacters, 76u);
#else
  EXPECT_EQ(limit->characters, 231u);
  EXPECT_EQ(limit->chineseCharacters, 77u);
#endif
}

}  // namespace
