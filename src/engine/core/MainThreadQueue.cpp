#include "engine/core/MainThreadQueue.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/time/Recording.h"

#include <chrono>
#include <condition_variable>

namespace engine {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::condition_variable& Posted() {
  static std::condition_variable cv;
  return cv;
}
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  {
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(action));
  }
  Posted().notify_all();
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::unique_lock lock(Mutex());
    // A replay runs as many as the recorded run did at this frame, waiting for slower workers.
    const size_t n = Recording::DrainCount(Queue().size());
    if (Queue().size() < n &&
        !Posted().wait_for(lock, std::chrono::seconds(60), [n] { return Queue().size() >= n; })) {
      Log::Error("Replay: {} main-thread results were due at this frame, {} came", n, Queue().size());
    }
    auto& q = Queue();
    const size_t take = std::min(n, q.size());
    batch.assign(std::make_move_iterator(q.begin()),
                 std::make_move_iterator(q.begin() + static_cast<std::ptrdiff_t>(take)));
    q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(take));
  }
  // A failing action must not take the rest of the batch (or the frame) with it.
  for (auto& a : batch) SafeCall("Main-thread action", a);
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(Mutex());
  Queue().clear();
}

size_t MainThreadQueue::Pending() {
  std::lock_guard lock(Mutex());
  return Queue().size();
}

}  // namespace engine
