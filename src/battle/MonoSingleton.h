#pragma once
#include <mutex>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"

// Base of the managers that exist once per run. Instance() finds the one in the loaded scenes or
// makes a new object for it. It does not keep its object across scene loads: the managers that
// must live for the whole run sit on the persistent root.
//
// While the engine holds lifecycle calls (a scene builder or a clone is running), a manager made
// or found then would not have had its Awake yet, and would look empty to the caller. Instance()
// refuses that case with an error and returns null; ask from Awake or Start instead, or create
// the manager before the build.
template <class T>
class MonoSingleton : public engine::MonoBehaviour {
 public:
  static T* Instance() {
    std::lock_guard lock(lockItem);  // recursive: Awake may ask again
    T* live = instance.Get();
    if (!live) {
      auto found = engine::FindObjectsOfType<T>();
      if (found.size() > 1) {
        engine::Log::Error("{}的实例在当前场景不唯一", engine::TypeNameOf(typeid(T)));
      }
      if (!found.empty()) {
        instance = found.front();
        live = instance.Get();
      }
    }
    const bool held = engine::Engine::Current().lifecycleHeld();
    if (live) {
      if (held && !live->awakeCalled() && live->gameObject()->activeInHierarchy()) {
        RefuseDuringHold("exists but its Awake has not run yet");
        return nullptr;
      }
      return live;
    }
    if (held) {
      RefuseDuringHold("does not exist yet, and one made now would not run its Awake until the build ends");
      return nullptr;
    }
    // Hold Awake until the instance is stored, so an Awake that asks for Instance gets this one.
    {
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

 private:
  static void RefuseDuringHold(const char* why) {
    const std::string name = engine::TypeNameOf(typeid(T));
    engine::Log::Error(
        "{0}.Instance() was asked for while a scene or a copy is being built: the {0} {1}. It is not "
        "handed out half made; ask for it from Awake or Start, or create it before the build",
        name, why);
  }
};
