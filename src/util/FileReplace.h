// Replacing a file whole: nobody ever sees it half written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Win32.h"

// Writes data to a new file beside path, makes it durable, then puts it in place of path in one
// step (a link at path is replaced, not followed). False on failure, with the system error in
// *error; path is then as it was and nothing is left beside it.
bool ReplaceFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error);

// The same, except that a file already at path (or one that appears meanwhile) is never replaced:
// then false with ERROR_ALREADY_EXISTS or ERROR_FILE_EXISTS.
bool CreateFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error);
