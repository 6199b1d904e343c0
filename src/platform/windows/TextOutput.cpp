#include "platform/TextOutput.h"

#include <io.h>
#include <windows.h>

#include "platform/TextCodes.h"

void WriteText(std::FILE* stream, std::string_view utf8) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // What the stream holds goes first, so that the console shows everything in the order written.
    std::fflush(stream);
    const std::wstring wide = WideFromUtf8(utf8);
    DWORD written = 0;
    if (wide.empty() ||
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
      return;
    }
  }
  // Redirected (or a console that refused the write): the bytes, whose failure the stream keeps.
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}
