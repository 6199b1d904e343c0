#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only Windows spells another machine's place (or a device) in a path; elsewhere what is there tells.
TEST(Paths, APathToAnotherMachineOrADeviceIsToldByItsSpelling) {
  struct Case {
    std::string path;
    bool onWindows;
  };
  const std::vector<Case> cases = {
      {"\\\\server\\share\\fonts\\kai.ttf", true},
      {"//server/share/kai.ttf", true},
      {"\\/server/share/kai.ttf", true},
      {"\\\\.\\PhysicalDrive0", true},
      {"\\\\?\\UNC\\server\\share\\kai.ttf", true},
      {"C:\\Windows\\Fonts\\simkai.ttf", false},
      {"\\Windows\\Fonts\\simkai.ttf", false},
      {"/usr/share/fonts/kai.ttf", false},
      {"kai.ttf", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
#ifdef _WIN32
    EXPECT_EQ(IsNetworkOrDevicePath(c.path), c.onWindows);
#else
    EXPECT_FALSE(IsNetworkOrDevicePath(c.path));
#endif
  }
}

// Windows compares paths without case and takes either slash; elsewhere a path is its own key.
TEST(Paths, PathsAreComparedAsTheSystemComparesThem) {
  struct Case {
    std::string a, b;
    bool sameOnWindows;
  };
  const std::vector<Case> cases = {
      {"C:/Program Files (x86)/Steam", "c:\\program files (x86)\\steam\\", true},
      {"D:\\Games\\游戏", "d:/games/游戏", true},
      {"D:\\Games\\Äpfel", "D:\\Games\\äpfel", true},
      {"C:\\", "c:/", true},
      {"C:\\Steam", "C:\\Steam2", false},
      {"/home/me/Steam", "/home/me/steam", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " | " + c.b);
#ifdef _WIN32
    EXPECT_EQ(PathComparisonKey(c.a) == PathComparisonKey(c.b), c.sameOnWindows);
#else
    EXPECT_EQ(PathComparisonKey(c.a), c.a);
    EXPECT_NE(PathComparisonKey(c.a), PathComparisonKey(c.b));
#endif
  }
}

}  // namespace
