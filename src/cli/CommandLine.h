// The options of velmora-fontbuild.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  std::string face;     // UTF-8
  std::string directory;
  std::string baseFontFile;
  std::string previewPng;
  bool listFaces = false;
  bool quiet = false;
  bool help = false;
  bool version = false;

  // ---- Style and the faces that draw (issue 11) ----
  std::string fallbackFace;  // UTF-8
  bool bold = false;
  bool italic = false;
  bool verbose = false;
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // non-empty: wrong usage
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

extern const char kUsage[];
