/*
 * Turns SIGINT and SIGTERM into a value that can be polled: the handler stores the first signal
 * and returns, and Received reports it until the next Install resets it.
 */
#include "app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> gReceived{0};
struct sigaction gPrevious[2];
bool gInstalled = false;
constexpr int kSignals[2] = {SIGINT, SIGTERM};

void OnSignal(int signal) {
  // The exchange returns the value stored before, so one atomic step tells a first signal (0) from
  // a second.
  if (gReceived.exchange(signal) != 0) {
    // Asked twice: the clean stop is not coming, so the default action ends the process.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one acts once the handler returns.
    std::raise(signal);
  }
}

}  // namespace

void StopSignals::Install() {
  if (gInstalled) return;
  gReceived = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  gInstalled = true;
}

void StopSignals::Uninstall() {
  if (!gInstalled) return;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gInstalled = false;
}

int StopSignals::Received() { return gReceived.load(); }

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}
