#include "platform/MessageBoxSink.h"

#include "platform/TextCodes.h"

namespace {

MessageBoxSink g_sink = nullptr;

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  const MessageBoxSink previous = g_sink;
  g_sink = sink;
  return previous;
}

int WINAPI SinkMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (g_sink != nullptr) return g_sink(text, caption, type);
  // The texts are GBK whatever the system's ANSI code page: show them through the UTF-16 call. A box
  // without an owner belongs to the program's active window, so that nothing is pressed behind it.
  if (owner == nullptr) owner = GetActiveWindow();
  return MessageBoxW(owner, WideFromGbk(text != nullptr ? text : "").c_str(),
                     caption != nullptr ? WideFromGbk(caption).c_str() : nullptr, type);
}
