#pragma once

#include "cli/CommandLine.h"

// Exit codes of velmora-fontbuild.
constexpr int kExitBuilt = 0;
constexpr int kExitBuildFailed = 1;
constexpr int kExitUsage = 2;

// Runs what the options ask for and returns the exit code.
int RunBuildCommand(const CommandLine& options, bool stdoutIsTerminal);
