// The command line's view of a running build: a progress bar on a terminal, the pass's own output
// otherwise, nothing but errors when quiet.
#pragma once

#include "fontbuild/FontBuild.h"

enum class OutputMode { kProgressBar, kPassThrough, kQuiet };

// Sets the text and progress sinks of a build's output for the mode.
void SetOutputMode(BuildOutput& output, OutputMode mode);
