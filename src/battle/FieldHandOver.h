#pragma once
#include <initializer_list>
#include <string_view>

namespace engine {
class Component;
class GameObject;
class Object;
}  // namespace engine

// Moves serialized fields between components by name, through their reflection: the spawner
// hands a template's own animal controller's health bar and sounds to the controller it
// installs, whatever class the template's controller is.
class FieldHandOver final {
 public:
  // The component of `go` whose class is named `typeName`, or null.
  [[nodiscard]] static engine::Component* FindByTypeName(const engine::GameObject& go, std::string_view typeName);
  // Copies each named field that both components have with the same kind; returns how many.
  static int Copy(engine::Component& from, engine::Component& to, std::initializer_list<std::string_view> names);
  // The object a handle field of `c` points at, or null (no such field, not a handle, null).
  [[nodiscard]] static engine::Object* HandleField(engine::Component& c, std::string_view name);
};
