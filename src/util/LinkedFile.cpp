#include "util/LinkedFile.h"

#include "platform/WorkDirectory.h"

namespace {

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

FileSpot SpotOf(PathKind kind) {
  switch (kind) {
    case PathKind::kRegular:
      return FileSpot::kFile;
    case PathKind::kDirectory:
      return FileSpot::kFolder;
    case PathKind::kMissing:
      return FileSpot::kNothing;
    case PathKind::kSymlink:
      return FileSpot::kDanglingLink;  // swapped for a link meanwhile: not followed
    case PathKind::kOther:
      break;
  }
  return FileSpot::kNotAFile;
}

}  // namespace

LinkedFile LocateLinkedFile(const std::string& path) {
  DWORD why = 0;
  const PathKind own = KindOfPath(path.c_str(), nullptr, &why);
  if (own == PathKind::kMissing && !IsNotFound(why)) return {FileSpot::kUnreachable, path, why};
  if (own != PathKind::kSymlink) return {SpotOf(own), path, 0};
  // A link is followed to its end; a link to nothing makes nothing there, since where it leads may
  // be a place the player never meant to fill (a moved or unmounted folder of theirs).
  DWORD error = 0;
  const std::string target = FinalLinkTarget(path.c_str(), &error);
  if (target.empty())
    return {IsNotFound(error) ? FileSpot::kDanglingLink : FileSpot::kUnreachable, path, error};
  const PathKind kind = KindOfPath(target.c_str(), nullptr, &why);
  if (kind == PathKind::kMissing) return {FileSpot::kDanglingLink, path, why};
  return {SpotOf(kind), kind == PathKind::kRegular ? target : path, 0};
}
