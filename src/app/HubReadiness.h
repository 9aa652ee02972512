#pragma once
#include <string>

namespace startup {

// Whether the menu hub is interactive: a click on Play now would start a battle. That is, the
// stage page is up with its battle scene loaded (a wave manager), no load of its own running, the
// game in the menu, and its Play button active, interactable and the topmost thing at its centre
// (no fade or panel over it). `why` (if given) says what is missing when it is not.
[[nodiscard]] bool HubInteractive(std::string* why = nullptr);

}  // namespace startup
