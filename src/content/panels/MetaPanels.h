#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

// Layouts of the meta screens (weapons, shop, offers, trophies, ranking, settings, player info,
// rating), registered as panel templates under "Prefabs/UI/" + kind.
namespace content::panels {

void RegisterMetaPanels();

inline constexpr const char* kWeaponDisplayName = "WeaponDisplay";
// The weapon display: one inactive child per weapon id, each the gun's model with a camera that
// renders it into a picture named after the weapon's prefab name. Made once for the run.
engine::GameObject* BuildWeaponDisplay();
inline constexpr const char* kTrophyDisplayName = "TrophyDisplay";
// The trophy display: one inactive child per trophy (child id − 1), a cup with a camera that
// renders it into its own picture. Made once for the run.
engine::GameObject* BuildTrophyDisplay();

// Each template alone (tests build them without the registry).
std::unique_ptr<engine::GameObject> BuildWeaponPanel();
std::unique_ptr<engine::GameObject> BuildShopPanel();
std::unique_ptr<engine::GameObject> BuildTryWeaponPanel();
std::unique_ptr<engine::GameObject> BuildSuperWeaponPanel();
std::unique_ptr<engine::GameObject> BuildRookiePanel();
std::unique_ptr<engine::GameObject> BuildTrophyPanel();
std::unique_ptr<engine::GameObject> BuildRefreshTrophyPanel();
std::unique_ptr<engine::GameObject> BuildRankPanel();
std::unique_ptr<engine::GameObject> BuildSettingPanel();
std::unique_ptr<engine::GameObject> BuildPlayerInfoPanel();
std::unique_ptr<engine::GameObject> BuildRatePanel();

}  // namespace content::panels
