#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"

namespace engine {

// Delivery of events to handler interfaces. A handler counts when its object is active in the
// hierarchy and, for behaviours, the component is enabled.
class ExecuteEvents final {
 public:
  template <class T>
  [[nodiscard]] static std::vector<T*> Handlers(GameObject* go) {
    std::vector<T*> out;
    if (!go || !go->activeInHierarchy() || go->IsMarkedForDestroy()) return out;
    for (const auto& c : go->components()) {
      if (c->IsMarkedForDestroy()) continue;
      auto* handler = dynamic_cast<T*>(c.get());
      if (!handler) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
      out.push_back(handler);
    }
    return out;
  }

  template <class T>
  [[nodiscard]] static bool CanHandle(GameObject* go) {
    return !Handlers<T>(go).empty();
  }

  // Calls f on every handler of T on `go`; true when there was one.
  template <class T, class F>
  static bool Execute(GameObject* go, F&& f) {
    const auto handlers = Handlers<T>(go);
    for (T* h : handlers) SafeCall("UI event handler", [&] { f(*h); });
    return !handlers.empty();
  }

  // The nearest object from `go` up that handles T, or null.
  template <class T>
  [[nodiscard]] static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent()) {
      if (CanHandle<T>(g)) return g;
    }
    return nullptr;
  }

  // Executes on the nearest handler from `go` up; returns the object that handled it, or null.
  template <class T, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = GetEventHandler<T>(go);
    if (target) Execute<T>(target, std::forward<F>(f));
    return target;
  }
};

}  // namespace engine
