#include "cli/CommandLine.h"

const char kUsage[] =
    "Usage: velmora-fontbuild --face NAME [options]\n"
    "Redraws the game font file F_FONTJ.vlm in the face NAME at 20, 24 and 64 pixels.\n"
    "\n"
    "  --face NAME      installed font family to draw with (required; see --list-faces)\n"
    "  --dir DIR        where F_FONTJ.vlm and the working files go, made when missing\n"
    "                   (default: the current directory)\n"
    "  --base FILE      start from this copy of the game's font file instead of the one carried\n"
    "                   by the program; the copy is only read\n"
    "  --preview PNG    after the build, write a picture of redrawn glyphs at all three sizes\n"
    "  --list-faces     list the installed faces that cover Simplified Chinese, then exit\n"
    "  --quiet          print errors only\n"
    "  --bold           draw in bold: the face's own bold face, else emboldened glyphs\n"
    "  --italic         draw in italic: the face's own italic face, else slanted glyphs\n"
    "  --fallback FACE  the face that supplies what --face lacks (default: the system's\n"
    "                   best Chinese face)\n"
    "  --verbose        also list the characters --face lacks\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "The build is all or nothing: F_FONTJ.vlm is replaced only by a complete build.\n"
    "Exit codes: 0 built, 1 the build failed, 2 wrong usage, 128+N stopped by signal N.\n";

namespace {

struct ValueOption {
  const char* name;
  std::string CommandLine::*field;
};
const ValueOption kValueOptions[] = {
    {"--face", &CommandLine::face},
    {"--dir", &CommandLine::directory},
    {"--base", &CommandLine::baseFontFile},
    {"--preview", &CommandLine::previewPng},
    // ---- Style and the faces that draw (issue 11) ----
    {"--fallback", &CommandLine::fallbackFace},
};

struct FlagOption {
  const char* name;
  bool CommandLine::*field;
};
const FlagOption kFlags[] = {
    {"--list-faces", &CommandLine::listFaces},
    {"--quiet", &CommandLine::quiet},
    {"--help", &CommandLine::help},
    {"--version", &CommandLine::version},
    // ---- Style and the faces that draw (issue 11) ----
    {"--bold", &CommandLine::bold},
    {"--italic", &CommandLine::italic},
    {"--verbose", &CommandLine::verbose},
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool known = false;
    for (const FlagOption& flag : kFlags) {
      if (argument == flag.name || (argument == "-h" && flag.field == &CommandLine::help)) {
        options.*flag.field = true;
        known = true;
      }
    }
    for (const ValueOption& option : kValueOptions) {
      const std::string name = option.name;
      if (argument == name) {
        if (i + 1 >= arguments.size()) {
          parsed.error = name + " needs a value";
          return parsed;
        }
        options.*option.field = arguments[++i];
        known = true;
      } else if (argument.rfind(name + "=", 0) == 0) {
        options.*option.field = argument.substr(name.size() + 1);
        known = true;
      }
    }
    if (!known) {
      parsed.error = "unknown option '" + argument + "'";
      return parsed;
    }
  }
  if (options.help || options.version || options.listFaces) return parsed;
  if (options.face.empty()) parsed.error = "--face NAME is required";
  return parsed;
}
