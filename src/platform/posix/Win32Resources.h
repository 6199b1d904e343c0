// The executable's resources as POSIX stand-ins: data embedded at build time, looked up by type name
// and integer identifier.
#pragma once

#include "platform/posix/Win32Types.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(r) ((reinterpret_cast<uintptr_t>(r) >> 16) == 0)

// Null gives the executable's module; any other name gives null (there are no other modules).
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
// The name is an integer identifier (MAKEINTRESOURCEA) or "#<number>"; the type a name, compared ignoring
// case. Null when the executable carries no such resource.
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL loaded);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
// Embedded data needs no release; FALSE, as on the platform.
BOOL WINAPI FreeResource(HGLOBAL loaded);
