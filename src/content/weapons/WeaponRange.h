#pragma once
#include <string>
#include <vector>

namespace content::weapons {

// "WeaponRange:<prefab name>": the meadow with one weapon up and a few animals in front of it,
// to look at a rig and try it without the flight in.
// `prefabs` in weapon-table order: the index is the weapon id.
void RegisterWeaponRangeScenes(const std::vector<std::string>& prefabs);

}  // namespace content::weapons
