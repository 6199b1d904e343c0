// The few operating-system operations the core calls, under their Windows names.
// On Windows these are the real ones; elsewhere our own stand-ins in platform/posix.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "platform/posix/Win32Types.h"
#include "platform/posix/Win32Kernel.h"
#include "platform/posix/Win32User.h"
#include "platform/posix/Win32Gdi.h"
#include "platform/posix/Win32Resources.h"
#endif

#include "platform/Paths.h"
