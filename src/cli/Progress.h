// The command line's view of a running build: a progress bar on a terminal, the pass's own output
// otherwise, nothing but errors when quiet.
#pragma once

enum class OutputMode { kProgressBar, kPassThrough, kQuiet };

// Installs the pass output and message box sinks for the mode.
void InstallBuildOutput(OutputMode mode);
