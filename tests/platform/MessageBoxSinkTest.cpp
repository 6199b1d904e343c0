#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageBoxSink.h"

namespace {

struct Shown {
  std::string text, caption;
  UINT type;
};
std::vector<Shown> g_shown;

int Recorder(const char* text, const char* caption, UINT type) {
  g_shown.push_back({text, caption, type});
  return IDOK;
}

// The build job's boxes must reach whatever sink the program installed, on every platform: a real
// box would stop the command line and the tests.
TEST(MessageBoxSink, CallsReachTheInstalledSink) {
  g_shown.clear();
  const MessageBoxSink previous = SetMessageBoxSink(&Recorder);
  EXPECT_EQ(MessageBoxA(nullptr, "\xC7\xEB", "cap", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(SetMessageBoxSink(previous), &Recorder);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "\xC7\xEB");
  EXPECT_EQ(g_shown[0].caption, "cap");
  EXPECT_EQ(g_shown[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

}  // namespace
