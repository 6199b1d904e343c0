// Whole-file transfers through replaceable file operations, and creation of a path's directories.
#pragma once

#include <cstdint>

#include "platform/Win32.h"

// Each hook has exactly the type of the operation it replaces; null means the operation itself.
using CreateFileAHook = decltype(&CreateFileA);
using ReadFileHook = decltype(&ReadFile);
using WriteFileHook = decltype(&WriteFile);
using GetFileSizeHook = decltype(&GetFileSize);
using SetFileAttributesAHook = decltype(&SetFileAttributesA);
using SetFilePointerHook = decltype(&SetFilePointer);
using CloseHandleHook = decltype(&CloseHandle);

// Reads the low 32 bits of byteCount bytes from offset into buffer: the count read, or -1.
// With a null buffer: the file's size, or -1, also for a size that does not fit in 32 bits.
int32_t ReadFileBytes(const char* path, void* buffer, int64_t offset, uint64_t byteCount,
                      CreateFileAHook createFile = nullptr, ReadFileHook readFile = nullptr,
                      GetFileSizeHook getFileSize = nullptr, SetFilePointerHook setFilePointer = nullptr,
                      CloseHandleHook closeHandle = nullptr);

// Writes buffer at offset (-1: at the end). A byteCount of 0 writes the zero-terminated text at buffer.
// Returns the count written, or -1.
int32_t WriteFileBytes(const char* path, const void* buffer, int64_t offset, uint64_t byteCount,
                       uint32_t disposition, CreateFileAHook createFile = nullptr,
                       WriteFileHook writeFile = nullptr, SetFileAttributesAHook setFileAttributes = nullptr,
                       SetFilePointerHook setFilePointer = nullptr, CloseHandleHook closeHandle = nullptr);

// Whether the file at path holds exactly the size bytes at bytes: no more, no fewer, none other. It is read
// in pieces, so that comparing megabytes takes no buffer of their size. False when it cannot be read.
bool FileHoldsExactly(const char* path, const void* bytes, uint64_t size);

// Creates the directories that the file path needs. 1 when its directory was made at once,
// otherwise the result of the last attempt; 0 for a null, short or separator-less path.
int CreateDirectoryChain(const char* path);
