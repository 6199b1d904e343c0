#include "platform/UserLanguage.h"

#include <windows.h>

// Wine takes the user's UI language from the locale its session starts in, as Windows from the user's
// display language.
bool UserReadsChinese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE; }
