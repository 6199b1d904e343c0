// One glyph table pass over the font file in the build directory, as BuildSettings describes it.
#pragma once

#include "fontbuild/FontBuild.h"

// The file is read whole and checked, its image redrawn by the build's pass, and written back only when
// the pass drew its table; "ok" is printed only after the write. True when it wrote the file.
// output: where the pass reports (null: standard output, no faults).
bool BuildGlyphTable(TableReport* report = nullptr, const BuildOutput* output = nullptr);
