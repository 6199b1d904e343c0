// Making a folder and the folders above it that are missing, as `mkdir -p` does, through the platform's
// own directory operation so that every name is made as it is written.
#pragma once

#include <string>

// True when `path` is a folder afterwards. When some folder cannot be made, the ones this call made are
// removed again, so a failure leaves nothing behind; the system's reason is then the last error
// (ERROR_ALREADY_EXISTS where the path itself is something other than a folder).
bool MakeDirectories(const std::string& path);
