#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;
class Reflector;

// Base of everything the engine tracks: game objects, components and assets that want handles.
// Each live object holds a registry slot; the slot is freed when the object is freed.
class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  [[nodiscard]] const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] int GetInstanceID() const { return instanceId_; }
  // True once Destroy has been called; the object is freed at the end of the frame.
  [[nodiscard]] bool IsMarkedForDestroy() const { return markedForDestroy_; }

  // Destroy after the current frame's LateUpdate, or after `delay` seconds of game time.
  static void Destroy(Object* object, float delay = 0);
  static void Destroy(HandleBase handle, float delay = 0) { Destroy(handle.GetObject(), delay); }
  // Destroys now, with OnDisable/OnDestroy; never call it on an object whose code is running.
  static void DestroyImmediate(Object* object);
  static void DontDestroyOnLoad(Object* object);

  // Clone of a game object (or of the game object of a component) with its children,
  // components and reflected field values; see GameObject::Instantiate.
  static GameObject* Instantiate(const GameObject* original);
  static GameObject* Instantiate(const GameObject* original, Transform* parent,
                                 bool worldPositionStays = false);
  static GameObject* Instantiate(const GameObject* original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent = nullptr);

  // Engine side: slot bookkeeping.
  [[nodiscard]] uint32_t registrySlot() const { return slot_; }
  [[nodiscard]] uint32_t registryGeneration() const;
  void MarkForDestroy() { markedForDestroy_ = true; }
  // Destroy was called on this object itself, not only on an ancestor.
  [[nodiscard]] bool destroyRequested() const { return destroyRequested_; }
  void RequestDestroy() { markedForDestroy_ = destroyRequested_ = true; }
  // An ancestor's mark no longer applies (the object moved out of the marked tree).
  void ClearInheritedDestroyMark() {
    if (!destroyRequested_) markedForDestroy_ = false;
  }

  // Lookup of a slot, for handles.
  [[nodiscard]] static Object* FromSlot(uint32_t slot, uint32_t generation);
  [[nodiscard]] static size_t LiveObjectCount();
  // Every live object, assets included (memory reports); `visit` must not make or destroy objects.
  static void ForEachLiveObject(const std::function<void(Object&)>& visit);

 private:
  std::string name_;
  uint32_t slot_ = 0;
  int instanceId_ = 0;
  bool markedForDestroy_ = false;
  bool destroyRequested_ = false;
};

}  // namespace engine
