/*
 * Sends both message box calls through one replaceable function pointer, stderr by default, with
 * GBK text turned into UTF-8 on the way for MessageBoxA only.
 */
#include "platform/posix/Win32User.h"

#include <cstdio>

#include "platform/MessageBoxSink.h"
#include "platform/TextCodes.h"

namespace {

int StderrSink(const char* text, const char* caption, UINT /*type*/) {
  std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
  return IDOK;
}

MessageBoxSink g_sink = &StderrSink;

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  const MessageBoxSink previous = g_sink;
  // Null restores the stderr sink, so g_sink can be called without a check.
  g_sink = sink != nullptr ? sink : &StderrSink;
  return previous;
}

int WINAPI MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string textUtf8 = GbkToUtf8(text != nullptr ? text : "");
  const std::string captionUtf8 = GbkToUtf8(caption != nullptr ? caption : "");
  // A null caption reaches the sink as null, but a null text as "".
  return g_sink(textUtf8.c_str(), caption != nullptr ? captionUtf8.c_str() : nullptr, type);
}

int MessageBoxUtf8(const char* textUtf8, const char* captionUtf8, UINT type) {
  return g_sink(textUtf8, captionUtf8, type);
}
