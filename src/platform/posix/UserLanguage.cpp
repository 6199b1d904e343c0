/*
 * Lets the first non-empty locale variable decide alone, so LC_ALL=en_US beats LANG=zh_CN; with
 * none set the answer is false.
 */
#include "platform/UserLanguage.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

bool UserReadsChinese() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return std::strncmp(value, "zh", 2) == 0;
  }
  return false;
}
