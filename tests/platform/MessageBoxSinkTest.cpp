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
// box would stop the command line and the tests. The sink reads UTF-8 either way: the core's GBK boxes
// are converted, the window's UTF-8 boxes arrive whole (a character outside GBK included).
TEST(MessageBoxSink, CallsReachTheInstalledSinkInUtf8) {
  g_shown.clear();
  const MessageBoxSink previous = SetMessageBoxSink(&Recorder);
  EXPECT_EQ(MessageBoxA(nullptr, "\xC7\xEB", "cap", MB_OK | MB_ICONERROR), IDOK);  // 请 in GBK
  EXPECT_EQ(MessageBoxUtf8("Björn 😀 게임", "提示", MB_YESNO), IDOK);
  EXPECT_EQ(SetMessageBoxSink(previous), &Recorder);
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_EQ(g_shown[0].text, "请");
  EXPECT_EQ(g_shown[0].caption, "cap");
  EXPECT_EQ(g_shown[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(g_shown[1].text, "Björn 😀 게임");
  EXPECT_EQ(g_shown[1].caption, "提示");
  EXPECT_EQ(g_shown[1].type, static_cast<UINT>(MB_YESNO));
}

}  // namespace
