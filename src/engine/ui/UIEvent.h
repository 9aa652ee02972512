#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/SafeCall.h"

namespace engine {

// A list of listeners a widget calls (a button's onClick, a slider's onValueChanged).
//
// Runtime listeners are functions added by code; they are not copied when the widget's object is
// cloned. Persistent listeners name a behaviour and a message (see MonoBehaviour::
// RegisterMessageHandler): they are reflected, so a template's wiring survives Instantiate and the
// target is remapped into the copy like any other reference.
template <class... Args>
class UIEvent final {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; }),
        listeners_.end());
  }
  // Runtime listeners only, as the engine's RemoveAllListeners leaves the persistent ones.
  void RemoveAllListeners() { listeners_.clear(); }

  void AddPersistentListener(MonoBehaviour* target, std::string method, std::string argument = {}) {
    persistentTargets.emplace_back(target);
    persistentMethods.push_back(std::move(method));
    persistentArguments.push_back(std::move(argument));
  }
  void RemoveAllPersistentListeners() {
    persistentTargets.clear();
    persistentMethods.clear();
    persistentArguments.clear();
  }

  [[nodiscard]] int listenerCount() const { return static_cast<int>(listeners_.size()); }
  [[nodiscard]] int persistentListenerCount() const { return static_cast<int>(persistentTargets.size()); }

  // Persistent listeners first, then runtime ones in the order added. Listeners added or removed
  // during the call take effect from the next call; an exception in one is logged and the rest run.
  void Invoke(Args... args) {
    const size_t persistent =
        std::min({persistentTargets.size(), persistentMethods.size(), persistentArguments.size()});
    for (size_t i = 0; i < persistent; ++i) {
      MonoBehaviour* target = persistentTargets[i].Get();
      if (!target) continue;
      SafeCall("UI event", [&] { target->HandleMessage(persistentMethods[i], persistentArguments[i]); });
    }
    const auto snapshot = listeners_;
    for (const auto& e : snapshot) {
      SafeCall("UI event", [&] { e.listener(args...); });
    }
  }

  // Reflects the persistent listeners under `name` + ".targets" / ".methods" / ".arguments".
  void Reflect(Reflector& r, const std::string& name) {
    r.Field(name + ".targets", persistentTargets);
    r.Field(name + ".methods", persistentMethods);
    r.Field(name + ".arguments", persistentArguments);
  }

  std::vector<Handle<MonoBehaviour>> persistentTargets;
  std::vector<std::string> persistentMethods;
  std::vector<std::string> persistentArguments;

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
