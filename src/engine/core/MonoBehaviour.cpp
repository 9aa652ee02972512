/*
 * Ties a script's routines, delayed calls and message handlers to its lifetime. Routines are filed
 * with the engine under a per-behaviour key and delayed calls under the behaviour's pointer, so
 * the destructor has to withdraw both. Handlers sit in the behaviour's own map.
 */
#include "engine/core/MonoBehaviour.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Keys count up and are not reused, so stopping one behaviour's routines can't hit those of a
// later one built at the same address.
std::atomic<uint64_t> nextRoutineKey{1};
}

MonoBehaviour::MonoBehaviour() : routineKey_(nextRoutineKey++) {}

MonoBehaviour::~MonoBehaviour() {
  // The engine may already be gone when a behaviour is freed; then there is nothing to withdraw
  // from.
  if (Engine* e = Engine::CurrentOrNull()) {
    e->routines().StopAll(routineKey_);
    e->CancelInvokes(this);
  }
}

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
               go ? go->name() : std::string("?"));
    return {};
  }
  // Marked by Destroy this frame is still usable; once its destroy callbacks run, nothing would
  // stop the routine before the behaviour is freed.
  if (destroyCallbacksRan()) {
    Log::Error("Coroutine couldn't be started because the game object '{}' is being destroyed!", go->name());
    return {};
  }
  return Engine::Current().routines().Start(routineKey_, std::move(routine));
}

void MonoBehaviour::StopCoroutine(Coroutine coroutine) { Engine::Current().routines().Stop(coroutine); }

void MonoBehaviour::StopAllCoroutines() { Engine::Current().routines().StopAll(routineKey_); }

void MonoBehaviour::OnStoppedBeingActive() { StopAllCoroutines(); }

void MonoBehaviour::Invoke(std::function<void()> action, float delay) {
  // The repeat rate of -1 marks a call that runs once.
  Engine::Current().AddInvoke(this, std::move(action), delay, -1);
}

void MonoBehaviour::InvokeRepeating(std::function<void()> action, float delay, float repeatRate) {
  Engine::Current().AddInvoke(this, std::move(action), delay, repeatRate);
}

void MonoBehaviour::CancelInvoke() { Engine::Current().CancelInvokes(this); }

bool MonoBehaviour::IsInvoking() const { return Engine::Current().HasInvokes(this); }

void MonoBehaviour::RegisterMessageHandler(const std::string& method,
                                           std::function<void(const std::string&)> handler) {
  // Registering the same method name again replaces the earlier handler.
  messageHandlers_[method] = std::move(handler);
}

bool MonoBehaviour::HandleMessage(const std::string& method, const std::string& argument) {
  auto it = messageHandlers_.find(method);
  if (it == messageHandlers_.end()) return false;
  auto handler = it->second;  // the handler may replace itself
  handler(argument);
  return true;
}

}  // namespace engine
