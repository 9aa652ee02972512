#pragma once

namespace content {

// Registers "Prefabs/Prop/BulletBox" (an ammunition crate under a parachute),
// "Prefabs/Prop/target" (a round target board on a balloon) and their hit effects.
void RegisterProps();

}  // namespace content
