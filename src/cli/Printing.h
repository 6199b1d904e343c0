// Where velmora-fontbuild's texts go: standard output for the report, standard error for errors, each
// through the platform's one output function (TextOutput.h). Texts are UTF-8.
#pragma once

#include <string>

// A line of the report (or any text, without a line end added, by PrintText).
void PrintLine(const std::string& line);
void PrintText(const std::string& text);

// "velmora-fontbuild: message" on standard error; names and paths in it are shown with their control
// characters made visible, never acted on by the terminal.
void PrintError(const std::string& message);

// The same for wrong usage, with the pointer to --help.
void PrintUsageError(const std::string& message);
