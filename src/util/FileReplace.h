// Replacing a file whole: nobody ever sees it half written, and a run killed meanwhile leaves nothing
// beside it that the next run does not remove.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Win32.h"

// Writes data to a new file in a private working directory made beside path, makes it durable, then
// puts it in place of path in one step (a link at path is replaced, not followed), keeping path's marks
// as MoveIntoPlace does. Working directories that dead runs left beside path are removed first. False on
// failure, with the system error in *error; path is then as it was and nothing is left beside it.
bool ReplaceFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error);

// The same, except that a file already at path (or one that appears meanwhile) is never replaced:
// then false with ERROR_ALREADY_EXISTS or ERROR_FILE_EXISTS.
bool CreateFileWith(const std::string& path, const void* data, uint32_t size, DWORD* error);

// Moves the finished file `from` to `to` in one step (with replace, over a file there). The file it
// replaces hands on its marks: a read-only one is replaced too and the new one is read-only, though never
// hidden. When the move fails, `to` keeps exactly the marks it had. False with the system error in *error.
bool MoveIntoPlace(const std::string& from, const std::string& to, bool replace, DWORD* error);
