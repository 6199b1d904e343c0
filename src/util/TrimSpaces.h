#pragma once

#include <cstdint>

// Cuts trailing blanks (0x20 only) in place. Mode 0 returns a pointer past the leading blanks;
// mode 1 moves the text to the start of the buffer; any other mode returns null.
// outLength, when given, receives the length of what is returned.
char* TrimSpaces(char* text, int mode, uint32_t* outLength = nullptr);
