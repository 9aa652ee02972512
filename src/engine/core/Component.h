#pragma once
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Reflector;
class UiNodePart;

// Anything attached to a GameObject. The object owns its components; a component lives exactly
// as long as its object (or until it is destroyed on its own).
class Component : public Object {
 public:
  Component() = default;

  [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;

  // Serialized fields; see Reflector. Derived classes call their base's Reflect first.
  virtual void Reflect(Reflector& r);
  // The class name as the automation protocol and logs show it ("Image", "GameManager").
  [[nodiscard]] std::string TypeName() const;

  // Engine side.
  void AttachTo(GameObject* owner) { gameObject_ = owner; }
  // The interface part this component is to the canvas pass, if any: a virtual call where a
  // cross-cast per component of every visited object would cost far more.
  [[nodiscard]] virtual UiNodePart* uiNodePart() { return nullptr; }

 private:
  GameObject* gameObject_ = nullptr;
};

// Demangled class name of an object's dynamic type, without the engine's namespace.
[[nodiscard]] std::string TypeNameOf(const std::type_info& type);

}  // namespace engine
