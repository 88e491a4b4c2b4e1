// SPDX-License-Identifier: MIT
#include "Interrupt.h"

#include <csignal>

#if defined(_WIN32)
#include <chrono>
#include <thread>
#else
#include <signal.h>
#include <time.h>
#endif

namespace brivane_cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int number) {
  g_interrupted = 1;
#if defined(_WIN32)
  // The C run-time resets the handler before it calls it; a second Ctrl-C
  // must not kill the tool while it finishes.
  std::signal(number, OnInterrupt);
#else
  (void)number;
#endif
}

}  // namespace

bool Interrupted() { return g_interrupted != 0; }

#if defined(_WIN32)
// The C run-time turns Ctrl-C and Ctrl-Break into SIGINT and SIGBREAK.
void CatchInterrupts() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGBREAK, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
}

void PauseUnlessInterrupted(int milliseconds) {
  // No signal cuts a sleep short here, so it is taken in slices.
  const int kSlice = 20;
  for (int left = milliseconds; left > 0 && !Interrupted(); left -= kSlice)
    std::this_thread::sleep_for(std::chrono::milliseconds(left < kSlice ? left : kSlice));
}
#else
void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void PauseUnlessInterrupted(int milliseconds) {
  // A signal cuts the sleep short (no SA_RESTART), which is all that is wanted.
  timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  if (!Interrupted()) nanosleep(&pause, nullptr);
}
#endif

}  // namespace brivane_cli
