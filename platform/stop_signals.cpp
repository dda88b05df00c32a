/*
 * Keeps the latest SIGTERM or SIGINT number in one flag, which starts at 0 and is never cleared
 * here.
 */
#include "platform/stop_signals.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void note_stop(int sig) { g_stop = sig; }

}  // namespace

void catch_stop_signals() {
  struct sigaction sa {};
  sa.sa_handler = note_stop;
  sigemptyset(&sa.sa_mask);
  // Restartable system calls resume after the handler instead of failing with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int stop_signal() { return g_stop; }

}  // namespace platform
