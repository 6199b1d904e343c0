// Whether the window program can reach a display, asked before the toolkit starts: without one the
// toolkit would abort, where the program should say what to do instead. A display counts only when
// it answers: an X server that completes the connection set-up, a Wayland compositor that answers a
// round trip, each within a short time limit (a remote host that does not resolve, a socket that
// accepts and stays silent).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct DisplayEnvironment {
  std::string qtPlatform;      // QT_QPA_PLATFORM: the toolkit's platforms to try, ';'-separated
  std::string x11Display;      // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY: a socket name in the runtime directory, or a path
  std::string waylandSocket;   // WAYLAND_SOCKET: an open connection handed down, taken on trust
  std::string runtimeDirectory;  // XDG_RUNTIME_DIR
  std::string sessionType;       // XDG_SESSION_TYPE: "wayland" makes the toolkit try Wayland first
};

DisplayEnvironment DisplayEnvironmentFromProcess();

// How long a display may take to answer.
inline constexpr std::chrono::milliseconds kDisplayAnswerLimit{5000};

// The X server named by display (as in DISPLAY: local, TCP, with screen) completes a connection
// within limit. The attempt runs in a child process, so that a name lookup or a silent server cannot
// hold the caller past limit.
bool X11DisplayAnswers(const std::string& display, std::chrono::milliseconds limit = kDisplayAnswerLimit);

// The Wayland compositor at socketPath answers a round trip (a sync request) within limit.
bool WaylandDisplayAnswers(const std::string& socketPath,
                           std::chrono::milliseconds limit = kDisplayAnswerLimit);

struct DisplayProbes {
  std::function<bool(const std::string& display)> x11Answers = [](const std::string& display) {
    return X11DisplayAnswers(display);
  };
  std::function<bool(const std::string& socketPath)> waylandAnswers = [](const std::string& socketPath) {
    return WaylandDisplayAnswers(socketPath);
  };
};

// The QT_QPA_PLATFORM the toolkit should start with, or nothing when no display answers.
// An explicit choice is kept when one of its entries can work: "xcb" and "wayland..." entries are
// asked, any other platform (offscreen, vnc, a misspelt one) is left to the toolkit. Without a choice:
// "xcb" or "wayland", whichever answers first in the toolkit's own order (Wayland first in a Wayland
// session), so that it never starts on a display that does not answer.
std::optional<std::string> ChooseDisplayPlatform(const DisplayEnvironment& environment,
                                                 const DisplayProbes& probes = {});

// The one line the program prints when there is no display: what is missing and how to build
// the font without a window. programDirectory is where velmora-fontbuild lies.
std::string NoDisplayMessage(const std::string& programDirectory);
