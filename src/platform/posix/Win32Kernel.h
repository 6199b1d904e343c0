// Kernel operations (files, directories, module path, clock) as POSIX stand-ins.
// A HANDLE carries a file descriptor; share modes have no POSIX meaning and are ignored. Only regular
// files are opened: a FIFO or a device is refused at once rather than waited on.
#pragma once

#include "platform/posix/Win32Types.h"

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                          DWORD flagsAndAttributes, HANDLE templateFile);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                     LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                      LPOVERLAPPED overlapped);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
// Cuts the file (or extends it) to the position of its file pointer.
BOOL WINAPI SetEndOfFile(HANDLE file);
BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes);
BOOL WINAPI CloseHandle(HANDLE object);
BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL WINAPI DeleteFileA(LPCSTR fileName);
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
void WINAPI GetSystemTime(LPSYSTEMTIME systemTime);
int WINAPI lstrcmpiA(LPCSTR string1, LPCSTR string2);

// Replaces newFileName in one step (rename); MOVEFILE_WRITE_THROUGH also makes the directory entry durable.
BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
BOOL WINAPI FlushFileBuffers(HANDLE file);
BOOL WINAPI RemoveDirectoryA(LPCSTR pathName);
// The error of the last failed operation of this thread (ERROR_* above); set by every failing stand-in.
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD errorCode);
// Records errno as the thread's last error; for stand-ins outside this file.
void SetLastErrorFromErrno();
