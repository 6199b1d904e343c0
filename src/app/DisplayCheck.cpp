#include "app/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The display number of a local X display name ("[unix]:N[.S]"); nothing for a remote or odd name.
std::optional<int> LocalDisplayNumber(const std::string& display) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return std::nullopt;
  const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
  if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoi(number);
}

bool Connects(const sockaddr_un& address, socklen_t length) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return connected;
}

}  // namespace

DisplayEnvironment DisplayEnvironmentFromProcess() {
  return {Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"), Environment("WAYLAND_DISPLAY")};
}

bool LocalX11ServerListens(int displayNumber) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(displayNumber);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  if (Connects(address, sizeof address)) return true;
  // X servers on Linux also listen on the same name in the abstract namespace.
  sockaddr_un abstractAddress{};
  abstractAddress.sun_family = AF_UNIX;
  std::memcpy(abstractAddress.sun_path + 1, path.c_str(), path.size());
  return Connects(abstractAddress, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size()));
}

bool HasDisplay(const DisplayEnvironment& environment, const std::function<bool(int)>& localServerListens) {
  if (!environment.qtPlatform.empty()) return true;
  if (!environment.x11Display.empty()) {
    const std::optional<int> number = LocalDisplayNumber(environment.x11Display);
    if (!number || localServerListens(*number)) return true;
  }
  return !environment.waylandDisplay.empty();
}

std::string NoDisplayMessage(const std::string& programDirectory) {
  std::string builder =
      programDirectory.empty() ? "velmora-fontbuild" : programDirectory + "/velmora-fontbuild";
  return "velmora-fonttool: no display to open its window on (DISPLAY is not set or no X server answers "
         "there); "
         "to build the font without a window, run: " +
         builder + " --face NAME";
}
