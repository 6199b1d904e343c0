// Where a file that the tool replaces whole really is, when a person may have made it a link to a copy
// of their own (as dotfile managers do): it is read through the link and replaced where the link leads,
// so that the link stays. Only a regular file, or nothing, is ever read or replaced.
#pragma once

#include <string>

#include "platform/Win32.h"

enum class FileSpot {
  kFile,          // a regular file at `path`: the path itself, or the end of its links
  kNothing,       // nothing there yet: a new file may be made at `path`
  kFolder,        // a folder (or a link to one)
  kNotAFile,      // a FIFO, a device, a socket, … (or a link to one): never opened
  kDanglingLink,  // a link that leads to nothing (or round in a loop); error: the system's reason
  kUnreachable,   // it cannot be looked at; error: the system's reason (ERROR_ACCESS_DENIED, …)
};

struct LinkedFile {
  FileSpot spot = FileSpot::kNothing;
  std::string path;  // the file to read or replace (absolute when reached through a link)
  DWORD error = 0;
};

// What is at path, looked at without opening anything (a FIFO would block an open).
LinkedFile LocateLinkedFile(const std::string& path);
