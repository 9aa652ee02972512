// tarnwick-event-receiver: prints every post the game makes to its analytics endpoint.
//
//   build/default/tools/event-receiver/tarnwick-event-receiver --port 8765
//
// then start the game with a configuration whose "analytics_url" is http://127.0.0.1:8765/.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "EventReceiver.h"

namespace {
// The type a signal handler may write portably; volatile makes the waiting loop read it again each
// time.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Prints the game's analytics posts (listens on 127.0.0.1 only)"};
  int port = 8765;
  int failFirst = 0;
  app.add_option("--port", port, "port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
  app.add_option("--fail-first", failFirst, "answer the first N posts with 500 (to watch resending)")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);

  EventReceiver receiver;
  // Set before Start, so that the very first post already counts.
  receiver.SetFailFirst(failFirst);
  std::mutex out;
  receiver.SetListener([&out](const EventReceiver::Post& post) {
    // Posts can arrive on several server threads at once; the lock keeps each line and its flush
    // together.
    std::lock_guard lock(out);
    std::printf("%s\n", EventReceiver::Describe(post).c_str());
    // Flushed per line so posts show up at once when the output goes to a pipe or file, where
    // stdout is usually buffered in blocks.
    std::fflush(stdout);
  });
  if (!receiver.Start(port)) {
    std::fprintf(stderr, "tarnwick-event-receiver: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("listening; set \"analytics_url\" to %s\n", receiver.address().c_str());
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!stopRequested) ::pause();
  // Needed before the return: `out` is declared after `receiver` and so destroyed first, while the
  // listener uses it until the server threads have ended.
  receiver.Stop();
  return 0;
}
