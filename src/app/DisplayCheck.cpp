#include "app/DisplayCheck.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Milliseconds left until deadline, at least 0, for poll().
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd can be read or the deadline passes: true when it can be read.
bool ReadableBefore(int fd, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Runs probe in a child process and takes its answer if it comes within limit; a child that takes
// longer is killed. Called before any thread exists.
bool AnswersWithin(const std::function<bool()>& probe, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return false;
  }
  if (child == 0) {
    close(channel[0]);
    const char answer = probe() ? 1 : 0;
    _exit(write(channel[1], &answer, 1) == 1 ? 0 : 1);
  }
  close(channel[1]);
  char answer = 0;
  const bool answered = ReadableBefore(channel[0], deadline) && read(channel[0], &answer, 1) == 1;
  close(channel[0]);
  if (!answered) kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return answered && answer == 1;
}

// The Wayland socket the toolkit would connect to: WAYLAND_DISPLAY (default "wayland-0") as a path,
// or inside the runtime directory; empty when there is none to name.
std::string WaylandSocketPath(const DisplayEnvironment& environment) {
  const std::string name = environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
  if (name.front() == '/') return name;
  if (environment.runtimeDirectory.empty()) return "";
  return environment.runtimeDirectory + "/" + name;
}

// Each display asked at most once.
class Displays {
 public:
  Displays(const DisplayEnvironment& environment, const DisplayProbes& probes)
      : environment_(environment), probes_(probes) {}

  bool X11Answers() {
    if (x11_ == kNotAsked) {
      x11_ = !environment_.x11Display.empty() && probes_.x11Answers(environment_.x11Display) ? kYes : kNo;
    }
    return x11_ == kYes;
  }
  bool WaylandAnswers() {
    if (wayland_ == kNotAsked) {
      const std::string path = WaylandSocketPath(environment_);
      wayland_ = !environment_.waylandSocket.empty() || (!path.empty() && probes_.waylandAnswers(path)) ? kYes : kNo;
    }
    return wayland_ == kYes;
  }

 private:
  enum Answer { kNotAsked, kYes, kNo };
  const DisplayEnvironment& environment_;
  const DisplayProbes& probes_;
  Answer x11_ = kNotAsked;
  Answer wayland_ = kNotAsked;
};

// One entry of QT_QPA_PLATFORM ("name:option=value,...") can work.
bool PlatformCanWork(const std::string& entry, Displays& displays) {
  const std::string name = entry.substr(0, entry.find(':'));
  if (name == "xcb") return displays.X11Answers();
  if (name.rfind("wayland", 0) == 0) return displays.WaylandAnswers();
  return true;  // not a display we know how to ask: the toolkit decides
}

}  // namespace

DisplayEnvironment DisplayEnvironmentFromProcess() {
  return {Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),         Environment("WAYLAND_DISPLAY"),
          Environment("WAYLAND_SOCKET"),  Environment("XDG_RUNTIME_DIR"), Environment("XDG_SESSION_TYPE")};
}

bool X11DisplayAnswers(const std::string& display, std::chrono::milliseconds limit) {
  if (display.empty()) return false;  // xcb would take DISPLAY from the environment
  return AnswersWithin(
      [&display] {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const bool connected = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return connected;
      },
      limit);
}

bool WaylandDisplayAnswers(const std::string& socketPath, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool answered = false;
  // wl_display.sync (object 1, request 0, 12 bytes) with the new callback object 2; the compositor
  // answers with that callback's "done" event (object 2, event 0). Wayland words are in host order.
  const uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, sync, sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync)) {
    uint32_t header[2] = {};
    size_t received = 0;
    while (received < sizeof header && ReadableBefore(fd, deadline)) {
      const ssize_t count = recv(fd, reinterpret_cast<char*>(header) + received, sizeof header - received, 0);
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (count <= 0) break;
      received += static_cast<size_t>(count);
    }
    answered = received == sizeof header && header[0] == 2 && (header[1] & 0xFFFFu) == 0;
  }
  close(fd);
  return answered;
}

std::optional<std::string> ChooseDisplayPlatform(const DisplayEnvironment& environment,
                                                 const DisplayProbes& probes) {
  Displays displays(environment, probes);
  if (!environment.qtPlatform.empty()) {
    size_t start = 0;
    for (;;) {
      const size_t end = environment.qtPlatform.find(';', start);
      const std::string entry = environment.qtPlatform.substr(start, end - start);
      if (!entry.empty() && PlatformCanWork(entry, displays)) return environment.qtPlatform;
      if (end == std::string::npos) return std::nullopt;
      start = end + 1;
    }
  }
  const bool hasX11 = !environment.x11Display.empty();
  const bool hasWayland = !environment.waylandDisplay.empty() || !environment.waylandSocket.empty();
  const bool waylandFirst = environment.sessionType == "wayland";
  if (waylandFirst && hasWayland && displays.WaylandAnswers()) return "wayland";
  if (hasX11 && displays.X11Answers()) return "xcb";
  if (!waylandFirst && hasWayland && displays.WaylandAnswers()) return "wayland";
  return std::nullopt;
}

std::string NoDisplayMessage(const std::string& programDirectory) {
  std::string builder =
      programDirectory.empty() ? "velmora-fontbuild" : programDirectory + "/velmora-fontbuild";
  return "velmora-fonttool: no display to open its window on (no X server answers at DISPLAY, no Wayland "
         "compositor at WAYLAND_DISPLAY); to build the font without a window, run: " +
         builder + " --face NAME";
}
