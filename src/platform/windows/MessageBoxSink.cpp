#include "platform/MessageBoxSink.h"

namespace {

MessageBoxSink g_sink = nullptr;

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  const MessageBoxSink previous = g_sink;
  g_sink = sink;
  return previous;
}

#undef MessageBoxA

int WINAPI SinkMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (g_sink != nullptr) return g_sink(text, caption, type);
  return MessageBoxA(owner, text, caption, type);
}
