#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from other threads (web requests, decoders, outside SDKs) to the main thread.
// Post may be called from any thread; Drain runs on the main thread once per frame.
class MainThreadQueue final {
 public:
  static void Post(std::function<void()> action);
  // Runs everything queued so far in queueing order, outside the lock so an action may Post again
  // (that one runs at the next drain).
  static void Drain();
  static void Clear();
  [[nodiscard]] static size_t Pending();
};

}  // namespace engine
