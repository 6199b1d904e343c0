#include "app/qt/StartupMessages.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct HeldMessage {
  QtMsgType type;
  const char* file;  // the context's strings are Qt's static ones
  int line;
  const char* function;
  const char* category;
  QString text;
};

std::mutex g_mutex;
std::atomic<bool> g_holding{false};
QtMessageHandler g_previous = nullptr;
std::string g_noDisplayLine;
std::vector<HeldMessage> g_held;

void DuringStartup(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", g_noDisplayLine.c_str());
    std::fflush(stderr);
    _exit(2);  // before Qt aborts; nothing of the program's own is open yet
  }
  const std::lock_guard lock(g_mutex);
  g_held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

void HoldStartupMessages(std::string noDisplayLine) {
  g_noDisplayLine = std::move(noDisplayLine);
  g_holding = true;
  g_previous = qInstallMessageHandler(&DuringStartup);
  // Qt may also end the program itself during start-up (exit(1) when the X connection breaks): the
  // held messages then say why.
  std::atexit(&ReleaseStartupMessages);
}

void ReleaseStartupMessages() {
  if (!g_holding.exchange(false)) return;
  qInstallMessageHandler(g_previous);
  std::vector<HeldMessage> held;
  {
    const std::lock_guard lock(g_mutex);
    held.swap(g_held);
  }
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file, message.line, message.function, message.category);
    if (g_previous != nullptr) {
      g_previous(message.type, context, message.text);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(message.text));
    }
  }
}
