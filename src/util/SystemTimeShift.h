#pragma once

#include "platform/Win32.h"

// The same moment on a clock that runs `hours` ahead, carrying into the date as a calendar does.
SYSTEMTIME ShiftHours(const SYSTEMTIME& time, int hours);
