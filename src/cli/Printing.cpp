/*
 * Sends report text to standard output unchanged, and errors to standard error behind the
 * program's name.
 */
#include "cli/Printing.h"

#include <cstdio>

#include "cli/CliMessages.h"
#include "platform/TextOutput.h"
#include "util/VisibleText.h"

namespace {

constexpr char kProgram[] = "velmora-fontbuild";

}  // namespace

void PrintLine(const std::string& line) {
  WriteText(stdout, line + "\n");
}

void PrintText(const std::string& text) {
  WriteText(stdout, text);
}

void PrintError(const std::string& message) {
  WriteText(stderr, std::string(kProgram) + ": " + VisibleText(message) + "\n");
}

// Only the message passes through VisibleText; the line ends and the hint are added outside it, so
// they still act as line ends.
void PrintUsageError(const std::string& message) {
  WriteText(stderr,
            std::string(kProgram) + ": " + VisibleText(message) + "\n" + Text(Message::kTryHelp) + "\n");
}
