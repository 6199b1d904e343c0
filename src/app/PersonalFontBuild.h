// The save as one synchronous call, in the shape the window had before its save ran off the UI thread:
// the state of BuildSettings turned into a request by the save command, built beside the program, and the
// outcome shown in a box.
#pragma once

#include "fontbuild/FontBuild.h"

// Refuses without a face (a notice, no file touched); otherwise builds from BuildSettings into the build
// directory (SetBuildDirectory) and tells the player how it went. True when the build succeeded.
// BuildSettings then names the last table's kind and height and the working files the build used.
bool BuildPersonalFont(FontBuildReport* report = nullptr);
