#include "platform/posix/Win32User.h"

#include <cstdio>

#include "platform/MessageBoxSink.h"
#include "platform/TextCodes.h"

namespace {

int StderrSink(const char* text, const char* caption, UINT /*type*/) {
  const std::string line = GbkToUtf8(caption != nullptr ? caption : "") + ": " + GbkToUtf8(text != nullptr ? text : "");
  std::fprintf(stderr, "%s\n", line.c_str());
  return IDOK;
}

MessageBoxSink g_sink = &StderrSink;

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  const MessageBoxSink previous = g_sink;
  g_sink = sink != nullptr ? sink : &StderrSink;
  return previous;
}

int WINAPI MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type) { return g_sink(text, caption, type); }
