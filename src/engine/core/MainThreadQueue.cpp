#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"

namespace engine {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(Mutex());
  Queue().push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Mutex());
    batch.swap(Queue());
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
