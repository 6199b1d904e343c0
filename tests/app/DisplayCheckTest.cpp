#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/DisplayCheck.h"

namespace {

TEST(DisplayCheck, DecidesFromTheEnvironmentAndTheLocalServer) {
  struct Case {
    DisplayEnvironment environment;
    bool serverListens;
    bool expected;
    std::optional<int> probedDisplay;
  };
  const std::vector<Case> cases = {
      {{"", "", ""}, true, false, std::nullopt},
      {{"offscreen", "", ""}, false, true, std::nullopt},  // an explicit platform is trusted
      {{"", ":0", ""}, true, true, 0},
      {{"", ":0", ""}, false, false, 0},
      {{"", ":12.0", ""}, true, true, 12},
      {{"", "unix:3", ""}, false, false, 3},
      {{"", "localhost:10.0", ""}, false, true, std::nullopt},  // remote: trusted
      {{"", "", "wayland-0"}, false, true, std::nullopt},
      {{"", ":0", "wayland-0"}, false, true, 0},
      {{"", ":", ""}, false, true, std::nullopt},  // not a name we can check: left to the toolkit
  };
  for (const Case& c : cases) {
    std::optional<int> probed;
    const bool result = HasDisplay(c.environment, [&](int number) {
      probed = number;
      return c.serverListens;
    });
    const std::string what = "DISPLAY=" + c.environment.x11Display +
                             " WAYLAND_DISPLAY=" + c.environment.waylandDisplay +
                             " QT_QPA_PLATFORM=" + c.environment.qtPlatform;
    EXPECT_EQ(result, c.expected) << what;
    EXPECT_EQ(probed, c.probedDisplay) << what;
  }
}

// A listening socket where an X server of display `number` would listen (abstract namespace).
class FakeXServer {
 public:
  explicit FakeXServer(int number) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.c_str(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    listening_ =
        fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd_, 4) == 0;
  }
  ~FakeXServer() {
    if (fd_ >= 0) close(fd_);
  }
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

TEST(DisplayCheck, FindsALocalServerBySocket) {
  const int number = 40000 + getpid() % 20000;
  EXPECT_FALSE(LocalX11ServerListens(number));
  {
    FakeXServer server(number);
    ASSERT_TRUE(server.listening());
    EXPECT_TRUE(LocalX11ServerListens(number));
    EXPECT_TRUE(HasDisplay({"", ":" + std::to_string(number), ""}));
  }
  EXPECT_FALSE(LocalX11ServerListens(number)) << "gone with its server";
  EXPECT_FALSE(HasDisplay({"", ":" + std::to_string(number), ""}));
}

TEST(DisplayCheck, MessageIsOneLineNamingTheCommandLineBuilder) {
  const std::string message = NoDisplayMessage("/opt/velmora/bin");
  EXPECT_EQ(message.find('\n'), std::string::npos);
  EXPECT_NE(message.find("no display"), std::string::npos);
  EXPECT_NE(message.find("/opt/velmora/bin/velmora-fontbuild --face NAME"), std::string::npos);
  EXPECT_NE(NoDisplayMessage("").find(" velmora-fontbuild --face NAME"), std::string::npos);
}

}  // namespace
