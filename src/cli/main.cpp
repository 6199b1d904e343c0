// velmora-fontbuild: the font build for scripts and terminals.
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/BuildCommand.h"
#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/Printing.h"
#include "platform/UserLanguage.h"
#ifdef _WIN32
#include "platform/TextCodes.h"
#endif

namespace {

int Run(const std::vector<std::string>& arguments) {
  SetCliWording(UserReadsChinese() ? Wording::kChinese : Wording::kEnglish);
  ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.error.empty()) {
    PrintUsageError(parsed.error);
    return kExitUsage;
  }
  return RunBuildCommand(parsed.options, isatty(STDOUT_FILENO) != 0);
}

}  // namespace

#ifdef _WIN32
// The arguments as the system holds them, UTF-16, made UTF-8 like every path and name inside: a
// Chinese folder or face works whatever the system's ANSI code page.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
  return Run(arguments);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
