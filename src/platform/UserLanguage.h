// The language the user reads, as the system says: on POSIX the first non-empty of LC_ALL, LC_MESSAGES
// and LANG (the order in which the C library looks for the messages' locale); on Windows the user's
// UI language.
#pragma once

// Whether that language is Chinese (POSIX: the locale starts with "zh"; Windows: its primary language
// is Chinese). Anything else, an unset or "C" locale included, is not.
bool UserReadsChinese();
