#pragma once
#include <mutex>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"

// Base of the managers that exist once per run. Instance() finds the one in the loaded scenes or
// makes a new object for it. It does not keep its object across scene loads: the managers that
// must live for the whole run sit on the persistent root.
template <class T>
class MonoSingleton : public engine::MonoBehaviour {
 public:
  static T* Instance() {
    std::lock_guard lock(lockItem);  // recursive: Awake may ask again
    if (T* live = instance.Get()) return live;
    // A hold in progress (a scene being built) delays Awake; the handle is still set below.
    auto found = engine::FindObjectsOfType<T>();
    if (found.size() > 1) {
      engine::Log::Error("{}的实例在当前场景不唯一", engine::TypeNameOf(typeid(T)));
    }
    if (!found.empty()) {
      instance = found.front();
    } else {
      // Hold Awake until the instance is stored, so an Awake that asks for Instance gets this one.
      engine::LifecycleHold hold;
      engine::GameObject* go = engine::GameObject::Create(engine::TypeNameOf(typeid(T)));
      instance = go->AddComponent<T>();
    }
    return instance.Get();
  }

  // Derived managers that override OnDestroy call this one.
  void OnDestroy() override {
    if (instance.Get() == static_cast<T*>(this)) instance = nullptr;
  }

 protected:
  static inline engine::Handle<T> instance;
  static inline std::recursive_mutex lockItem;
};
