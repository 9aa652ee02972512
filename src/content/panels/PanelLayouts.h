#pragma once
#include <functional>

#include "ui/UIPanelType.h"

namespace engine {
class GameObject;
}

// The interface's layouts: the battle display's template and the menu hub.
namespace content::panels {

// Registers "Prefabs/UI/BattlePanel" and the toast, "Prefabs/UI/TipsPanel".
void RegisterBattlePanel();

// Makes the home page of one kind under `group` and returns its root, the object that carries
// the page's UIBase; the page the bottom bar shows is the root's first child.
using HomePageBuilder = std::function<engine::GameObject*(engine::GameObject* group)>;
// The builder the hub uses for a home page (shop, trophy, stage, hook, settings, and the weapon
// page at index 3); kinds without one get a titled empty page. Set before the hub is built.
void SetHomePageBuilder(UIPanelType kind, HomePageBuilder builder);

// Builds the menu hub under the interface canvas ("UICanvas/bg", below its "PopPanel") and gives
// it its UIController. Null (with an error line) when the canvas is missing.
engine::GameObject* BuildHub();

}  // namespace content::panels
