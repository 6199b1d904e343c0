#include "cli/CommandLine.h"

#include <algorithm>

#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"

const char kUsage[] =
    "Usage: velmora-fontbuild --face NAME [options]\n"
    "       velmora-fontbuild --font-file FILE [--face-index N] [options]\n"
    "       velmora-fontbuild --restore GAMEDIR\n"
    "       velmora-fontbuild --inspect FILE --preview PNG [--sample TEXT]\n"
    "Redraws the game font file F_FONTJ.vlm in the face NAME at 20, 24 and 64 pixels.\n"
    "\n"
    "  --face NAME      installed font family to draw with (required; see --list-faces)\n"
    "  --font-file FILE draw with the face in this font file (.ttf, .otf, .ttc, .otc) without\n"
    "                   installing it; instead of --face\n"
    "  --face-index N   which face of a collection (.ttc, .otc) to use (default: 0)\n"
    "  --dir DIR        where F_FONTJ.vlm and the working files go, made when missing\n"
    "                   (default: the current directory)\n"
    "  --base FILE      start from this copy of the game's font file instead of the one carried\n"
    "                   by the program; the copy is only read\n"
    "  --install GAMEDIR  build straight into the game's folder: its F_FONTJ.vlm is kept once as\n"
    "                   F_FONTJ.vlm.orig, and every install starts from that original (instead of --dir)\n"
    "  --restore GAMEDIR  put F_FONTJ.vlm.orig back in place of the game's F_FONTJ.vlm, then exit\n"
    "  --preview PNG    after the build, write a picture of redrawn glyphs at all three sizes, the\n"
    "                   base's above the built ones\n"
    "  --sample TEXT    add to the preview a line of TEXT set in the built 20, 24 and 64 px cells\n"
    "  --inspect FILE   with --preview: draw the picture of this game font file; nothing is built\n"
    "  --list-faces     list the installed faces that cover Simplified Chinese, then exit\n"
    "  --size T=PX,...  pixel height to draw table T (20, 24 or 64) at: 1 to twice the cell\n"
    "                   (default: the cell size), e.g. --size 20=22,64=60\n"
    "  --shift T=PX,... move table T's glyphs down (negative: up) by whole pixels, within\n"
    "                   the cell size, e.g. --shift 20=-1,64=2\n"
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
    // ---- Style and the faces that draw ----
    {"--fallback", &CommandLine::fallbackFace},
    // ---- Per-table adjustments ----
    {"--size", &CommandLine::sizeText},
    {"--shift", &CommandLine::shiftText},
    // ---- The player's own material ----
    {"--font-file", &CommandLine::fontFile},
    {"--face-index", &CommandLine::faceIndexText},
    {"--install", &CommandLine::installDir},
    {"--restore", &CommandLine::restoreDir},
    // ---- The picture ----
    {"--sample", &CommandLine::sample},
    {"--inspect", &CommandLine::inspectFile},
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
    // ---- Style and the faces that draw ----
    {"--bold", &CommandLine::bold},
    {"--italic", &CommandLine::italic},
    {"--verbose", &CommandLine::verbose},
};

bool ParseInteger(const std::string& text, int* value) {
  if (text.empty() || text.size() > 6) return false;
  size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (at == text.size()) return false;
  int magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    magnitude = magnitude * 10 + (text[at] - '0');
  }
  *value = text[0] == '-' ? -magnitude : magnitude;
  return true;
}

// "20=22,64=60" into values by table; an error for a table that does not exist, a value the check
// refuses, or a table named twice.
std::string ParseTableList(const std::string& option, const std::string& list, bool (*allowed)(uint32_t, int),
                           int (&values)[3]) {
  bool seen[3] = {false, false, false};
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, end - start);
    const size_t equals = item.find('=');
    int cell = 0;
    int value = 0;
    if (equals == std::string::npos || !ParseInteger(item.substr(0, equals), &cell) ||
        !ParseInteger(item.substr(equals + 1), &value)) {
      return option + " takes TABLE=PIXELS items separated by commas, not '" + item + "'";
    }
    size_t table = 0;
    while (table < 3 && fontfile::kGlyphTables[table].cellPixels != static_cast<uint32_t>(cell)) ++table;
    if (cell <= 0 || table == 3) return option + ": there is no " + std::to_string(cell) + " px table (20, 24, 64)";
    const uint32_t pixels = fontfile::kGlyphTables[table].cellPixels;
    if (!allowed(pixels, value)) {
      const int lowest = allowed == TableHeightAllowed ? 1 : -static_cast<int>(pixels);
      const uint32_t highest = allowed == TableHeightAllowed ? 2 * pixels : pixels;
      return option + " " + std::to_string(cell) + "=" + std::to_string(value) + " is outside " +
             std::to_string(lowest) + ".." + std::to_string(highest);
    }
    if (seen[table]) return option + " names the " + std::to_string(cell) + " px table twice";
    seen[table] = true;
    values[table] = value;
    start = end + 1;
  }
  return {};
}

// Which face the build draws with: --face or --font-file, never both.
std::string CheckFaceOptions(CommandLine& options) {
  if (!options.fontFile.empty() && !options.face.empty()) return "--face and --font-file exclude each other";
  if (!options.faceIndexText.empty()) {
    if (options.fontFile.empty()) return "--face-index needs --font-file";
    if (!ParseInteger(options.faceIndexText, &options.faceIndex) || options.faceIndex < 0 ||
        options.faceIndexText[0] == '+') {
      return "--face-index takes a face number from 0 on, not '" + options.faceIndexText + "'";
    }
  }
  if (options.face.empty() && options.fontFile.empty()) return "--face NAME (or --font-file FILE) is required";
  return {};
}

// --install writes only into the game's folder; --restore does nothing else.
std::string CheckGameFolderOptions(const CommandLine& options) {
  if (!options.installDir.empty() && !options.directory.empty()) return "--install and --dir exclude each other";
  if (options.restoreDir.empty()) return {};
  if (!options.installDir.empty() || !options.face.empty() || !options.fontFile.empty() ||
      !options.baseFontFile.empty() || !options.previewPng.empty() || !options.directory.empty() ||
      !options.sizeText.empty() || !options.shiftText.empty() || !options.inspectFile.empty() ||
      !options.sample.empty()) {
    return "--restore takes no other option than --quiet";
  }
  return {};
}

// --inspect only draws: it needs --preview and takes nothing that builds.
std::string CheckInspectOptions(const CommandLine& options) {
  if (options.inspectFile.empty()) return {};
  if (options.previewPng.empty()) return "--inspect needs --preview PNG";
  if (!options.face.empty() || !options.fontFile.empty() || !options.installDir.empty() ||
      !options.directory.empty() || !options.baseFontFile.empty() || !options.sizeText.empty() ||
      !options.shiftText.empty()) {
    return "--inspect builds nothing: it takes only --preview, --sample and --quiet";
  }
  return {};
}

std::string ParseTableOptions(CommandLine& options) {
  if (!options.sizeText.empty()) {
    if (std::string error = ParseTableList("--size", options.sizeText, TableHeightAllowed, options.tableHeights);
        !error.empty()) {
      return error;
    }
  }
  if (!options.shiftText.empty()) {
    return ParseTableList("--shift", options.shiftText, TableShiftAllowed, options.tableShifts);
  }
  return {};
}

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
  if (parsed.error = CheckGameFolderOptions(options); !parsed.error.empty() || !options.restoreDir.empty()) {
    return parsed;
  }
  if (!options.inspectFile.empty()) {
    parsed.error = CheckInspectOptions(options);
    return parsed;
  }
  if (parsed.error = ParseTableOptions(options); !parsed.error.empty()) return parsed;
  parsed.error = CheckFaceOptions(options);
  return parsed;
}
