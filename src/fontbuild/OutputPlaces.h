// Where a build or a picture may be written, judged from the path alone, before anything is made there:
// both programs refuse the same paths with the same words.
#pragma once

#include <optional>
#include <string>

#include "fontbuild/BuildFailure.h"

// A folder a build works in: no part of it a name the system would take for another (on Windows), and
// short enough for the working files the build makes inside it.
std::optional<BuildFailure> CheckBuildFolderPath(const std::string& directory);

// A file written as it is named (a preview picture): no part of its path a name the system would take
// for another (on Windows).
std::optional<BuildFailure> CheckOutputFilePath(const std::string& path);
