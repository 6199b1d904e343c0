// The words for what a choice sets beside its face: the style, and each table's size and shift. The
// command line's report and the window's choice line both say them from here (UTF-8).
#pragma once

#include <string>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/FontBuild.h"

// "regular", "bold", "italic", "bold italic"; 常规, 粗体, 斜体, 粗斜体.
std::string StyleWords(bool bold, bool italic, Wording wording);

// How a changed table is drawn, to follow its cell size in a report: ", drawn at 22 px, 1 px down",
// "，按 22 像素画，下移 1 像素"; empty when the table is as it comes.
std::string TableChangeWords(const TableOptions& table, Wording wording);

// The changed tables as the window's line names them: "20 像素表 22 像素、下移 1 像素，64 像素表 上移 2
// 像素"; empty when none is changed.
std::string ChangedTablesWords(const TableOptionsList& tables);
