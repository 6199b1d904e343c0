// The options of velmora-fontbuild. Each option is declared once, in CommandLine.cpp's table, from which
// the parsing, the help text and the checks of which options go together all come.
#pragma once

#include <string>
#include <vector>

#include "fontbuild/FontBuild.h"

struct CommandLine {
  std::string face;     // UTF-8
  std::string directory;
  std::string baseFontFile;
  std::string previewPng;
  bool listFaces = false;
  bool findGame = false;  // list the game folders found, then exit
  bool quiet = false;
  bool help = false;
  bool version = false;

  // ---- Style and the faces that draw ----
  std::string fallbackFace;  // UTF-8
  bool bold = false;
  bool italic = false;
  bool verbose = false;
  // ---- Per-table adjustments (20, 24, 64 px), from --size and --shift ----
  std::string sizeText;   // "20=22,64=60"; a repeated --size adds its items
  std::string shiftText;  // "20=-1,64=2"
  TableOptionsList tables = {};

  // ---- The player's own font file, from --font-file and --face-index ----
  std::string fontFile;
  std::string faceIndexText;
  int faceIndex = 0;

  // ---- The game's folder, from --install and --restore ----
  std::string installDir;  // build into the game's folder, keeping its original once
  std::string restoreDir;  // put the kept original back

  // ---- The preview, from --sample and --inspect ----
  std::string sample;       // UTF-8: a line of the player's own text in the built cells
  std::string inspectFile;  // draw the preview of this game font file, without building
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // non-empty: wrong usage, in the command line's language (UTF-8)
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text, made from the option table, in the command line's language (UTF-8).
std::string UsageText();
