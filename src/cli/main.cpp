// velmora-fontbuild: the font build for scripts and terminals.
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/BuildCommand.h"
#include "cli/CommandLine.h"
#include "util/VisibleText.h"
#ifdef _WIN32
#include "platform/windows/WideText.h"
#endif

int main(int argc, char** argv) {
  ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
#ifdef _WIN32
  // Arguments arrive in the system's ANSI code page. Paths keep it, for the platform's ANSI calls; the
  // face name is taken as UTF-8 like everything the program prints, which a console is told to show.
  parsed.options.face = Utf8FromWide(WideFromAnsi(parsed.options.face));
  SetConsoleOutputCP(CP_UTF8);
#endif
  if (!parsed.error.empty()) {
    fprintf(stderr, "velmora-fontbuild: %s\nTry 'velmora-fontbuild --help'.\n", VisibleText(parsed.error).c_str());
    return kExitUsage;
  }
  return RunBuildCommand(parsed.options, isatty(STDOUT_FILENO) != 0);
}
