// The options of velmora-fontbuild. Each option is declared once, in CommandLine.cpp's table, from which
// the parsing, the help text and the checks of which options go together all come.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fontbuild/BuildChoice.h"

struct CommandLine {
  // What to build: --face, --bold, --italic, --font-file, --face-index, --fallback, --base, --dir, --install,
  // --size, --shift, --contrast, --weight,
  // --fallback-match and --sample write into it.
  BuildChoice choice;

  std::string previewPng;
  std::string galleryPng;  // draw the sample in every face into this picture; nothing is built
  int galleryTable = 1;    // which table the gallery draws (--table 20|24|64: 0, 1, 2)
  bool listFaces = false;
  bool findGame = false;  // list the game folders found, then exit
  bool quiet = false;
  bool help = false;
  bool version = false;
  bool verbose = false;

  // ---- Values as given, read into the choice once every option is in ----
  std::string faceIndexText;
  std::string sizeText;   // "20=22,64=60"; a repeated --size adds its items
  std::string shiftText;  // "20=-1,64=2"
  std::string tableText;  // --table as given
  std::string contrastText;  // "20=2,24=1"
  std::string weightText;    // "20=2"
  std::string fallbackMatchText;  // "on" or "off"

  // ---- What builds nothing ----
  std::string restoreDir;   // put the kept original of this game folder back
  bool force = false;       // --restore even over a game update
  std::string statusDir;    // say what this game folder holds
  std::string inspectFile;  // draw the preview of this game font file
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // non-empty: wrong usage, in the command line's language (UTF-8)
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The table a --table value names (its cell size: "20", "24" or "64"), as an index of the glyph tables.
std::optional<int> GalleryTableIndex(const std::string& text);

// The --help text, made from the option table, in the command line's language (UTF-8).
std::string UsageText();
