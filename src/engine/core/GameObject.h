#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

// Whether SendMessage logs when no script handles the message.
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A node of the scene: a name, a tag, a layer, an active flag, a Transform and other components,
// and the child objects it owns in sibling order.
class GameObject final : public Object {
 public:
  // Creates an active object at the root of the active scene, or under `parent`.
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
  // Creates the root of a template tree (a prefab) that lives outside every scene: its scripts
  // never run; Instantiate copies it into the scene. The caller owns it.
  static std::unique_ptr<GameObject> CreateTemplate(std::string name);

  explicit GameObject(std::string name);
  ~GameObject() override;

  void SetName(std::string name) override;
  [[nodiscard]] Transform* transform() const { return transform_; }
  [[nodiscard]] GameObject* gameObject() { return this; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Engine side: adopts a component made elsewhere (cloning); runs its lifecycle like AddComponent.
  Component* AddComponentInstance(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);

  // Activation.
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const;
  void SetActive(bool active);

  [[nodiscard]] const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  [[nodiscard]] int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }
  [[nodiscard]] Scene* scene() const;
  [[nodiscard]] bool isTemplate() const;

  // The first active object with this name, or at this path of names ("UICanvas/bg/PopPanel",
  // starting at any object; "/UICanvas/..." starts at a root), in the loaded scenes. Objects
  // marked by Destroy are found until the end-of-frame flush.
  [[nodiscard]] static GameObject* Find(std::string_view nameOrPath);
  [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
  [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Calls the handler registered under `method` on every MonoBehaviour of this object.
  // Returns false (and, unless told otherwise, logs) when none handles it.
  bool SendMessage(const std::string& method, const std::string& argument = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);

  // Hierarchy, owned here; Transform presents it.
  [[nodiscard]] GameObject* parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Engine side.
  void SetSceneOfRoot(Scene* scene) { scene_ = scene; }
  std::unique_ptr<GameObject> DetachFromParent();
  void AttachChild(std::unique_ptr<GameObject> child, int index = -1);
  std::vector<std::unique_ptr<GameObject>>& mutableChildren() { return children_; }
  void ReplaceTransform(std::unique_ptr<Transform> transform);
  void SetTemplateRoot(bool isTemplate) { templateRoot_ = isTemplate; }
  // Its destroy callbacks are running (DestroyImmediate or the end-of-frame flush): the tree it
  // is in is freed next, so nothing may move into or out of it.
  [[nodiscard]] bool beingDestroyed() const { return beingDestroyed_; }
  void SetBeingDestroyed() { beingDestroyed_ = true; }
  // After a move in the hierarchy: Destroy takes the tree as it is at the flush, so the marks this
  // object and its members had only from a former ancestor follow the new ancestors instead.
  // Returns whether a mark was cleared.
  bool FollowAncestorDestroyMark();
  // Calls RefreshLifecycle on every behaviour below and including this object.
  void RefreshLifecycleTree();
  // After a move in the hierarchy: what SetActive does when activeInHierarchy changed (routines
  // stop on deactivation, OnEnable/OnDisable).
  void RefreshAfterHierarchyChange(bool wasActiveInHierarchy);
  void ForEachInTree(const std::function<void(GameObject&)>& f);

 private:
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
  Component* Attach(std::unique_ptr<Component> component);
  void NotifyDeactivated(bool wasActive);
  // After activeInHierarchy changed: routines stop on deactivation, then OnEnable/OnDisable.
  void ApplyActivation(bool nowActive);

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on root objects only
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool templateRoot_ = false;
  bool beingDestroyed_ = false;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  if constexpr (sizeof...(Args) == 0 && std::is_default_constructible_v<T>) {
    ComponentRegistry::Register<T>();
  }
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  if constexpr (std::is_base_of_v<Transform, T>) {
    // A specialised transform (RectTransform) takes the place of the plain one.
    ReplaceTransform(std::move(c));
    return raw;
  } else {
    Attach(std::move(c));
    return raw;
  }
}

// The component as a T, or null. A final component class has no subclasses, so comparing the
// dynamic type is enough, and much cheaper than a dynamic_cast through a deep hierarchy.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

// Components marked by Destroy are still found until the end-of-frame flush frees them.
template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy() && !isTemplate()) return;
  if (!includeInactive && !activeSelf_) return;
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (T* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
