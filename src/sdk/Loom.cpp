/*
 * Keeps one shared queue of actions behind a mutex: other threads append to it, and the
 * component's Update empties it on the main thread. The queue is static, so actions queued before
 * Current() has made the object simply wait.
 */
#include "sdk/Loom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SafeCall.h"

namespace Zelk {

std::mutex& Loom::Lock() {
  static std::mutex m;
  return m;
}

std::vector<std::function<void()>>& Loom::Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}

Loom* Loom::Current() {
  if (Loom* l = current_.Get()) return l;
  // The queue and its lock exist before any thread can queue into them (and so outlive the
  // threads' owners at exit).
  (void)Lock();
  (void)Queue();
  engine::GameObject* go = engine::GameObject::Create("Loom");
  engine::Object::DontDestroyOnLoad(go);
  Loom* l = go->AddComponent<Loom>();
  current_ = l;
  return l;
}

void Loom::QueueOnMainThread(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(Lock());
  Queue().push_back(std::move(action));
}

size_t Loom::Pending() {
  std::lock_guard<std::mutex> lock(Lock());
  return Queue().size();
}

void Loom::Reset() {
  {
    std::lock_guard<std::mutex> lock(Lock());
    Queue().clear();
  }
  current_ = {};
}

void Loom::Update() {
  std::vector<std::function<void()>> taken;
  {
    std::lock_guard<std::mutex> lock(Lock());
    // Swapping empties the queue and frees the lock before any action runs. An action may thus
    // queue another, which waits for the next Update; with the lock still held that call would
    // deadlock.
    taken.swap(Queue());
  }
  for (auto& action : taken) engine::SafeCall("Loom action", action);
}

void Loom::OnDestroy() {
  // A Loom that is no longer the current one must not clear its successor's handle.
  if (current_.Get() == this) current_ = {};
}

}  // namespace Zelk
