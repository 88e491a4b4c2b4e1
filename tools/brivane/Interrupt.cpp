#include "Interrupt.h"

#include <signal.h>
#include <time.h>

#include <csignal>

namespace brivane_cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

}  // namespace

void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() { return g_interrupted != 0; }

void PauseUnlessInterrupted(int milliseconds) {
  // A signal cuts the sleep short (no SA_RESTART), which is all that is wanted.
  timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  if (!Interrupted()) nanosleep(&pause, nullptr);
}

}  // namespace brivane_cli
