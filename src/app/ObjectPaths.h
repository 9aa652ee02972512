#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Component;
}  // namespace engine

// How the automation protocol names objects: a path of names from a scene root
// ("UICanvas/bg/PopPanel"), inactive objects included; or "#<instance id>".
namespace automation {

[[nodiscard]] std::string PathOf(const engine::GameObject* go);
[[nodiscard]] engine::GameObject* Resolve(std::string_view pathOrId);
// Every object of the loaded scenes, depth first (active scene, then the persistent one).
[[nodiscard]] std::vector<engine::GameObject*> AllObjects();
// The component on `go` whose type name is `typeName` ("Image", "Button").
[[nodiscard]] engine::Component* FindComponent(engine::GameObject* go, std::string_view typeName);

}  // namespace automation
