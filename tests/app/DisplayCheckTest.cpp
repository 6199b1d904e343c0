/*
 * Checks how a display platform is picked from the environment and how the X11 and Wayland probes
 * behave on real sockets. The table test hands ChooseDisplayPlatform two fake probes that log each
 * question, so it fixes the answer and the order of asking. The probe tests put a FakeServer on a
 * Unix socket, which either stays silent or sends a canned reply, and Timed measures the wait
 * against the limit given. Names and display numbers come from the process id, which keeps test
 * runs side by side apart in most cases.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/DisplayCheck.h"

namespace {

using namespace std::chrono_literals;

// The platform chosen, and which displays were asked, for a table of environments.
TEST(DisplayCheck, ChoosesAPlatformThatAnswers) {
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    bool x11Answers;
    bool waylandAnswers;
    std::optional<std::string> expected;
    std::vector<std::string> asked;  // "x11 DISPLAY" / "wayland PATH", in order
  };
  DisplayEnvironment none;
  // The parameters are ordered by how often the cases set them, not as the members are: socket
  // comes last here but fourth in the aggregate. The members are filled by position, so a
  // reordering of DisplayEnvironment has to be followed here.
  auto with = [](std::string platform, std::string display, std::string wayland, std::string runtime = "/run/u",
                 std::string session = "", std::string socket = "") {
    return DisplayEnvironment{platform, display, wayland, socket, runtime, session};
  };
  // A bare Wayland name is joined to the runtime directory ("wayland-1" in "/run/u" is asked as
  // "/run/u/wayland-1"), while a path such as "/tmp/w" is asked as it stands. A list such as
  // "wayland;xcb" asks in its own order until one answers, and comes back whole, options included.
  const std::vector<Case> cases = {
      {"nothing set", none, true, true, std::nullopt, {}},
      {"X answers", with("", ":0", ""), true, false, "xcb", {"x11 :0"}},
      {"X silent", with("", "localhost:0", ""), false, true, std::nullopt, {"x11 localhost:0"}},
      {"X silent, Wayland answers", with("", ":0", "wayland-1"), false, true, "wayland",
       {"x11 :0", "wayland /run/u/wayland-1"}},
      {"both silent", with("", ":0", "wayland-1"), false, false, std::nullopt,
       {"x11 :0", "wayland /run/u/wayland-1"}},
      {"X first outside a Wayland session", with("", ":0", "wayland-1"), true, true, "xcb", {"x11 :0"}},
      {"Wayland first in a Wayland session", with("", ":0", "wayland-1", "/run/u", "wayland"), true, true,
       "wayland", {"wayland /run/u/wayland-1"}},
      {"Wayland socket as a path", with("", "", "/tmp/w"), false, true, "wayland", {"wayland /tmp/w"}},
      {"Wayland name without a runtime directory", with("", "", "wayland-0", ""), true, true, std::nullopt, {}},
      {"Wayland connection handed down", with("", "", "", "", "", "7"), false, false, "wayland", {}},
      {"explicit offscreen is trusted", with("offscreen", "", ""), false, false, "offscreen", {}},
      {"explicit unknown platform is left to Qt", with("bogus", ":0", ""), false, false, "bogus", {}},
      {"explicit xcb, X silent", with("xcb", ":abc", ""), false, true, std::nullopt, {"x11 :abc"}},
      {"explicit xcb without DISPLAY", with("xcb", "", "wayland-0"), true, true, std::nullopt, {}},
      {"explicit xcb with options", with("xcb:nograb", ":1", ""), true, false, "xcb:nograb", {"x11 :1"}},
      {"explicit wayland, default socket", with("wayland", "", ""), false, true, "wayland",
       {"wayland /run/u/wayland-0"}},
      {"explicit list, first silent", with("wayland-egl;xcb", ":2", "w"), true, false, "wayland-egl;xcb",
       {"wayland /run/u/w", "x11 :2"}},
      {"explicit list, all silent", with("wayland;xcb", ":2", "w"), false, false, std::nullopt,
       {"wayland /run/u/w", "x11 :2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    DisplayProbes probes;
    probes.x11Answers = [&](const std::string& display) {
      asked.push_back("x11 " + display);
      return c.x11Answers;
    };
    probes.waylandAnswers = [&](const std::string& path) {
      asked.push_back("wayland " + path);
      return c.waylandAnswers;
    };
    EXPECT_EQ(ChooseDisplayPlatform(c.environment, probes), c.expected) << c.what;
    // Comparing the whole log also catches a probe asked after an earlier one had already
    // answered.
    EXPECT_EQ(asked, c.asked) << c.what;
  }
}

// A listening Unix socket that accepts connections; with a reply, it answers each one's first `expect`
// bytes with it, otherwise it stays silent.
class FakeServer {
 public:
  // A failed socket, bind or listen is kept in listening_ alone, so a test asserts listening()
  // first. Without a reply no thread is started: the kernel completes connections from the
  // backlog, and a client connects but hears nothing.
  FakeServer(const std::string& name, bool abstract, std::string reply = "", size_t expect = 0)
      : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts at index 1, after the zero byte left by the initialisation. The name
    // has to fit into sun_path in either form.
    std::memcpy(address.sun_path + (abstract ? 1 : 0), name.c_str(), name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + name.size());
    // A socket file left at this path would make bind fail; the Wayland test puts several servers
    // on one path in turn.
    if (!abstract) unlink(name.c_str());
    listening_ =
        fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd_, 4) == 0;
    if (!abstract) path_ = name;
    if (listening_ && !reply.empty()) {
      // reply and expect are captured by value because the thread outlives the constructor's
      // parameters.
      answerer_ = std::thread([this, reply, expect] {
        const int client = accept(fd_, nullptr, nullptr);
        // accept fails when the destructor shuts the socket down before a client came; the thread
        // then just ends.
        if (client < 0) return;
        std::string request(expect, '\0');
        size_t got = 0;
        while (got < expect) {
          const ssize_t count = read(client, request.data() + got, expect - got);
          if (count <= 0) break;
          got += static_cast<size_t>(count);
        }
        if (write(client, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) {
          ADD_FAILURE() << "the fake server could not answer";
        }
        // Reading on until the client closes keeps the reply deliverable: closing a Unix socket
        // with unread request bytes can reset the connection.
        char rest[64];
        while (read(client, rest, sizeof rest) > 0) {
        }
        close(client);
      });
    }
  }
  // The order matters: the shutdown wakes a thread waiting in accept, the join waits for it, and
  // the descriptor is closed once nobody uses it. A thread already serving a client ends when that
  // client closes its side.
  ~FakeServer() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
    if (answerer_.joinable()) answerer_.join();
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
  std::string path_;
  std::thread answerer_;
};

// An X connection set-up reply saying "success", with an empty 32-byte body.
std::string XSetupSuccess() {
  // The header's 8 bytes and 8 words of 4 bytes make 40. The two-byte fields are set in their low
  // byte, as a little-endian client reads them.
  std::string reply(40, '\0');
  reply[0] = 1;                  // success
  reply[2] = 11;                 // protocol 11.0
  reply[6] = 8;                  // 8 more words follow
  return reply;
}

// Runs check and says how long it took.
template <typename Check>
bool Timed(Check check, std::chrono::milliseconds* took) {
  const auto start = std::chrono::steady_clock::now();
  const bool result = check();
  *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return result;
}

// An X display number whose TCP port (6000 + n) on this machine has no listener right now.
int UnservedTcpDisplayNumber() {
  // With process id 1234 the search starts at 100 + 234 = 334, which is port 6334. A successful
  // bind shows that the port is free, and closing releases it, so a later connection is refused.
  for (int number = 100 + getpid() % 500; number < 2000; ++number) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (free) return number;
  }
  return 1999;
}

TEST(DisplayCheck, AsksTheXServerWithinTheLimit) {
  const int number = 40000 + getpid() % 20000;
  const std::string display = ":" + std::to_string(number);
  const std::string socketName = "/tmp/.X11-unix/X" + std::to_string(number);
  std::chrono::milliseconds took{};
  struct Case {
    const char* what;
    std::string display;
  };
  // Refused, unresolvable and malformed names fail at once or within the limit.
  for (const Case& c : std::vector<Case>{{"no server", display},
                                         {"TCP, nothing listening", "localhost:" + std::to_string(UnservedTcpDisplayNumber())},
                                         {"unresolvable host", "nohost.invalid:0"},
                                         {"malformed", ":abc"},
                                         {"empty", ""}}) {
    EXPECT_FALSE(Timed([&] { return X11DisplayAnswers(c.display, 1500ms); }, &took)) << c.what;
    EXPECT_LT(took, 3s) << c.what;
  }
  {
    FakeServer silent(socketName, true);
    ASSERT_TRUE(silent.listening());
    EXPECT_FALSE(Timed([&] { return X11DisplayAnswers(display, 500ms); }, &took)) << "accepts, never answers";
    // The lower bound shows that the probe really waited for a reply; the 50 ms below the limit
    // allow for coarse timing.
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 3s);
  }
  {
    // The set-up request is 12 bytes without authorisation data; xcb may send some, so take what comes.
    FakeServer answering(socketName, true, XSetupSuccess(), 12);
    // The silent server's scope has ended, so its name can be bound again here.
    ASSERT_TRUE(answering.listening());
    EXPECT_TRUE(X11DisplayAnswers(display, 3s));
  }
}

TEST(DisplayCheck, AsksTheWaylandCompositorWithinTheLimit) {
  const std::string path = "/tmp/velmora-wayland-test-" + std::to_string(getpid());
  std::chrono::milliseconds took{};
  EXPECT_FALSE(WaylandDisplayAnswers(path, 500ms)) << "no socket";
  {
    FakeServer silent(path, false);
    ASSERT_TRUE(silent.listening());
    EXPECT_FALSE(Timed([&] { return WaylandDisplayAnswers(path, 500ms); }, &took)) << "accepts, never answers";
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 3s);
  }
  struct Case {
    const char* what;
    std::vector<uint32_t> reply;
    bool answers;
  };
  // A message starts with the object's id, then its size in the upper 16 bits and the event number
  // in the lower ones. The done event is 8 bytes of header and one word, hence 12. In the last
  // case the server holds the connection open after 4 bytes, so the probe has to end by its own
  // limit.
  const std::vector<Case> cases = {
      {"the callback's done event", {2, (12u << 16) | 0, 1}, true},
      {"a protocol error instead", {1, (16u << 16) | 0, 1, 0}, false},
      {"half a header, then nothing", {2}, false},
  };
  for (const Case& c : cases) {
    const std::string reply(reinterpret_cast<const char*>(c.reply.data()), c.reply.size() * sizeof(uint32_t));
    FakeServer server(path, false, reply, 12);
    ASSERT_TRUE(server.listening());
    EXPECT_EQ(WaylandDisplayAnswers(path, 1s), c.answers) << c.what;
  }
}

TEST(DisplayCheck, MessageIsOneLineNamingTheCommandLineBuilder) {
  const std::string message = NoDisplayMessage("/opt/velmora/bin");
  EXPECT_EQ(message.find('\n'), std::string::npos);
  EXPECT_NE(message.find("no display"), std::string::npos);
  EXPECT_NE(message.find("/opt/velmora/bin/velmora-fontbuild --face NAME"), std::string::npos);
  // The leading space shows that an empty directory puts no slash before the command.
  EXPECT_NE(NoDisplayMessage("").find(" velmora-fontbuild --face NAME"), std::string::npos);
}

}  // namespace
