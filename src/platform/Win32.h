// The few operating-system operations the core calls, under their Windows names.
// On Windows these are the real ones; elsewhere our own stand-ins in platform/posix.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
// Leaves out the common dialogs and the shell, whose generic names (ReplaceText and the like) are macros
// that would rename our own members; the window program includes what it needs itself.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// Message boxes go through the replaceable sink of platform/MessageBoxSink.h here too, so that the
// command line and the tests can take them; by default the sink is the real message box.
int WINAPI SinkMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
#define MessageBoxA SinkMessageBoxA
#else
#include "platform/posix/Win32Types.h"
#include "platform/posix/Win32Kernel.h"
#include "platform/posix/Win32User.h"
#include "platform/posix/Win32Gdi.h"
#include "platform/posix/Win32Resources.h"
#endif

#include "platform/Paths.h"
