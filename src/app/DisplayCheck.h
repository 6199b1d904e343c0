// Whether the window program can reach a display, asked before the toolkit starts: without one the
// toolkit would abort, where the program should say what to do instead.
#pragma once

#include <functional>
#include <string>

struct DisplayEnvironment {
  std::string qtPlatform;      // QT_QPA_PLATFORM: an explicit choice is trusted
  std::string x11Display;      // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
};

DisplayEnvironment DisplayEnvironmentFromProcess();

// The local X server of display number n listens: true when its socket accepts a connection.
bool LocalX11ServerListens(int displayNumber);

// True when a window can be shown. A local X display (":0", "unix:1.0") must have a server that
// listens; a remote one, a Wayland socket or an explicit platform is taken on trust.
bool HasDisplay(const DisplayEnvironment& environment,
                const std::function<bool(int displayNumber)>& localServerListens = LocalX11ServerListens);

// The one line the program prints when there is no display: what is missing and how to build
// the font without a window. programDirectory is where velmora-fontbuild lies.
std::string NoDisplayMessage(const std::string& programDirectory);
