// Qt's own messages while the application starts. A fatal one there means Qt could not reach a display
// (no platform plugin would start, the display went away between the check and the start): the
// program then prints its one no-display line and ends with exit code 2, never with an abort. The
// warnings Qt gives on the way are held back, so that the line stays the only output.
#pragma once

#include <string>

// From here until ReleaseStartupMessages: a fatal message prints noDisplayLine and ends with 2.
void HoldStartupMessages(std::string noDisplayLine);

// The application is up: the held messages go out through Qt's usual handler, which takes over again.
void ReleaseStartupMessages();
