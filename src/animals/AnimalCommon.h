#pragma once
#include <string>

namespace engine {
class Component;
class Animator;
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

}  // namespace animals
