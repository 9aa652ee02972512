#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace Zelk {

// Hands answers from other threads to the main thread: actions queued from any thread run in
// queueing order during a later frame, outside the lock.
class Loom final : public engine::MonoBehaviour {
 public:
  // Makes the "Loom" object if there is none (main thread). Queued actions wait for it.
  static Loom* Current();
  // Any thread.
  static void QueueOnMainThread(std::function<void()> action);
  // Actions waiting (any thread).
  [[nodiscard]] static size_t Pending();
  // Drops the queue and forgets the current object (tests).
  static void Reset();

  void Update() override;
  void OnDestroy() override;

 private:
  static std::mutex& Lock();
  static std::vector<std::function<void()>>& Queue();
  static inline engine::Handle<Loom> current_;
};

}  // namespace Zelk
