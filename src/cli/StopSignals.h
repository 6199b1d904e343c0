// The signals that ask the command line to stop: the build then ends early, removes its working
// files and leaves F_FONTJ.vlm as it was.
#pragma once

// Catches SIGINT, SIGTERM, SIGHUP and SIGPIPE (where the system has them) from now on.
void CatchStopSignals();
// The signal that asked to stop, or 0.
int StopSignal();
