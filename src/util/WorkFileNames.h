// The names a run of the tool ever creates inside its private working directory
// (platform/WorkDirectory.h): the build's working files, and a file written whole before it takes its
// place. A dead run's directory is cleaned of these names and nothing else, whichever run left it.
#pragma once

#include <cstddef>

inline constexpr char kReplacementFileName[] = "NEW";
inline constexpr const char* kWorkFileNames[] = {"F_FONTJ.vlm", "DATA1", "DATA2", kReplacementFileName};
inline constexpr size_t kWorkFileCount = sizeof kWorkFileNames / sizeof kWorkFileNames[0];
