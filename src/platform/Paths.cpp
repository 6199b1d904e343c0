#include "platform/Paths.h"

#include "util/Gbk.h"

std::string PathForDisplay(const char* path) {
  if (path == nullptr) return {};
#ifdef _WIN32
  return GbkToUtf8(path);
#else
  return path;
#endif
}
