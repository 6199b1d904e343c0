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
// Paths are UTF-8 in the core here as on POSIX, and its text GBK: the operations it calls by their A
// names are ours, taking UTF-8 paths (platform/windows/Utf8Files.cpp) and GBK face names
// (platform/windows/GlyphSources.cpp, which also reads glyph codes as GBK) and calling the W functions, so that any path and face works
// whatever the system's ANSI code page.
HANDLE WINAPI Utf8CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL WINAPI Utf8CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL WINAPI Utf8RemoveDirectoryA(LPCSTR path);
BOOL WINAPI Utf8DeleteFileA(LPCSTR path);
BOOL WINAPI Utf8MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
BOOL WINAPI Utf8SetFileAttributesA(LPCSTR path, DWORD attributes);
DWORD WINAPI Utf8GetFileAttributesA(LPCSTR path);
BOOL WINAPI Utf8GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);
HANDLE WINAPI Utf8FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found);
BOOL WINAPI Utf8FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA found);
DWORD WINAPI Utf8GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size);
DWORD WINAPI Utf8GetCurrentDirectoryA(DWORD size, LPSTR path);
int WINAPI Utf8AddFontResourceExA(LPCSTR path, DWORD flags, PVOID reserved);
BOOL WINAPI Utf8RemoveFontResourceExA(LPCSTR path, DWORD flags, PVOID reserved);
HFONT WINAPI GbkCreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                            DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                            DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
// The character is a GBK code (lead byte × 256 + trail byte) whatever the font's character set: it is
// converted with code page 936 and asked of GetGlyphOutlineW.
DWORD WINAPI GbkGetGlyphOutlineA(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                                 LPVOID buffer, const MAT2* matrix);
#define CreateFileA Utf8CreateFileA
#define CreateDirectoryA Utf8CreateDirectoryA
#define RemoveDirectoryA Utf8RemoveDirectoryA
#define DeleteFileA Utf8DeleteFileA
#define MoveFileExA Utf8MoveFileExA
#define SetFileAttributesA Utf8SetFileAttributesA
#define GetFileAttributesA Utf8GetFileAttributesA
#define GetFileAttributesExA Utf8GetFileAttributesExA
#define FindFirstFileA Utf8FindFirstFileA
#define FindNextFileA Utf8FindNextFileA
#define GetModuleFileNameA Utf8GetModuleFileNameA
#define GetCurrentDirectoryA Utf8GetCurrentDirectoryA
#define AddFontResourceExA Utf8AddFontResourceExA
#define RemoveFontResourceExA Utf8RemoveFontResourceExA
#define CreateFontA GbkCreateFontA
#define GetGlyphOutlineA GbkGetGlyphOutlineA
#else
#include "platform/posix/Win32Types.h"
#include "platform/posix/Win32Kernel.h"
#include "platform/posix/Win32User.h"
#include "platform/posix/Win32Gdi.h"
#include "platform/posix/Win32Resources.h"
#endif

#include "platform/Paths.h"
