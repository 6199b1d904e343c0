// The one place the build creates its fonts, so that every face is asked for alike: by its GBK name,
// for Simplified Chinese, at a pixel height.
#pragma once

#include <string>

#include "platform/Win32.h"

// A font of the face at a cell height (the platform's positive height), bold and italic when asked for
// the family's own faces in that style. Null when the platform creates none.
HFONT CreateFaceFont(const std::string& faceGbk, int height, bool bold = false, bool italic = false);
