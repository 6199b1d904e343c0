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

}  // namespace
