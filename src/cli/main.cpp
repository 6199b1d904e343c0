// velmora-fontbuild: the font build for scripts and terminals.
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/BuildCommand.h"
#include "cli/CommandLine.h"

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    fprintf(stderr, "velmora-fontbuild: %s\nTry 'velmora-fontbuild --help'.\n", parsed.error.c_str());
    return kExitUsage;
  }
  return RunBuildCommand(parsed.options, isatty(STDOUT_FILENO) != 0);
}
