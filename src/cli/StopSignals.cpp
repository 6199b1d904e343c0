/*
 * Records a stop request in a flag that the program polls through StopSignal, where 0 means none
 * came.
 */
#include "cli/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void RecordStopSignal(int signal) {
  // The first signal is kept; later ones do not replace it.
  if (g_stopSignal == 0) g_stopSignal = signal;
#ifdef _WIN32
  std::signal(signal, RecordStopSignal);  // the C runtime resets the handler each time
#endif
}

}  // namespace

void CatchStopSignals() {
#ifdef _WIN32
  for (int signal : {SIGINT, SIGTERM, SIGBREAK}) std::signal(signal, RecordStopSignal);
#else
  struct sigaction action {};
  // With no SA_RESTART flag set, a blocking system call can return early with EINTR.
  action.sa_handler = RecordStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(signal, &action, nullptr);
#endif
}

int StopSignal() { return g_stopSignal; }
