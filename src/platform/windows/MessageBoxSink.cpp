#include "platform/MessageBoxSink.h"

#include <string>

#include "platform/TextCodes.h"

namespace {

MessageBoxSink g_sink = nullptr;

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  const MessageBoxSink previous = g_sink;
  g_sink = sink;
  return previous;
}

namespace {

// The system's box, through the UTF-16 call whatever the system's ANSI code page. A box without an owner
// belongs to the program's active window, so that nothing is pressed behind it.
int SystemBox(HWND owner, const char* textUtf8, const char* captionUtf8, UINT type) {
  if (owner == nullptr) owner = GetActiveWindow();
  return MessageBoxW(owner, WideFromUtf8(textUtf8 != nullptr ? textUtf8 : "").c_str(),
                     captionUtf8 != nullptr ? WideFromUtf8(captionUtf8).c_str() : nullptr, type);
}

}  // namespace

// The core's texts are GBK whatever the system's ANSI code page.
int WINAPI SinkMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string textUtf8 = GbkToUtf8(text != nullptr ? text : "");
  const std::string captionUtf8 = GbkToUtf8(caption != nullptr ? caption : "");
  const char* shownCaption = caption != nullptr ? captionUtf8.c_str() : nullptr;
  if (g_sink != nullptr) return g_sink(textUtf8.c_str(), shownCaption, type);
  return SystemBox(owner, textUtf8.c_str(), shownCaption, type);
}

int MessageBoxUtf8(const char* textUtf8, const char* captionUtf8, UINT type) {
  if (g_sink != nullptr) return g_sink(textUtf8, captionUtf8, type);
  return SystemBox(nullptr, textUtf8, captionUtf8, type);
}
