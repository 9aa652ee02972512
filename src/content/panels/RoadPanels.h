#pragma once
#include <memory>

#include "engine/core/GameObject.h"

// Layouts of the road of a level: the stage page with its level list, the results panels, the
// rocket-launcher offer, the special offer, the lucky wheel, idle income and the animal book.
namespace content::panels {

// Registers "Prefabs/UI/" + SuccessPanel, FailPanel, RPGPanel, RMecPanel, LuckyWheelPanel and
// OnlineRevenuePanel, and the stage and animal book pages as the hub's builders of those pages
// (before the hub is built).
void RegisterRoadPanels();

std::unique_ptr<engine::GameObject> BuildSuccessPanel();
std::unique_ptr<engine::GameObject> BuildFailPanel();
std::unique_ptr<engine::GameObject> BuildRPGPanel();
std::unique_ptr<engine::GameObject> BuildRMecPanel();
std::unique_ptr<engine::GameObject> BuildLuckyWheelPanel();
std::unique_ptr<engine::GameObject> BuildOnlineRevenuePanel();

// The stage page (a home page of the hub) under `group`: the object "StagePanel" with the level
// list, the next-scene label, Play, the weapon and shop buttons, and the wheel and idle-income
// buttons. Its StagePanel loads the next level's battle scene as it is created.
engine::GameObject* BuildStagePage(engine::GameObject* group);
// The animal book page under `group` ("HookPanel"), with one display model and camera per
// animal far below the scenes, kept for the whole run.
engine::GameObject* BuildHookPage(engine::GameObject* group);

}  // namespace content::panels
