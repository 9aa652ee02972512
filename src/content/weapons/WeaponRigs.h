#pragma once

namespace content::weapons {

// Registers the first-person rigs "Prefabs/Weapons/" + prefab name for every row of the weapon
// table, the bullet "Prefabs/Weapons/Bullet_Prefab" with its slow camera, the rocket, and the
// hit effects (the resource "被打中" among them).
void RegisterWeaponPrefabs();

}  // namespace content::weapons
