#pragma once
#include <memory>
#include <string>

#include "engine/core/Handle.h"

namespace engine {
class Component;
class Animator;
class GameObject;
class Material;
}  // namespace engine
class MyBloodUI;

// Small helpers the controllers share.
namespace animals {

// ASCII upper case: the info line shows English names in capitals.
[[nodiscard]] std::string UpperCase(std::string text);
// "NAME\nvalue": the two lines of the aim info.
[[nodiscard]] std::string InfoText(int rowId, const std::string& suffix, int value);
// Switches off the animal's capsule and sphere colliders (a missing one is ignored).
void DisableBodyColliders(engine::Component* self);
// Hides a bar whose object may already be gone.
void CloseBar(MyBloodUI* bar);
// The model's posed-part object below `self`, found once and kept in `cache`.
engine::GameObject* FindBody(const engine::Component& self, engine::Handle<engine::GameObject>& cache);
// The night-vision material with the animal's own texture, copied once into `owned`.
engine::Material* NightVisionCopy(engine::Handle<engine::Material>& cache,
                                  std::shared_ptr<engine::Material>& owned, engine::Material* normal);
// Puts `material` on the body's renderer; nothing when either is missing.
void SetBodyMaterial(engine::GameObject* body, engine::Material* material);

}  // namespace animals
