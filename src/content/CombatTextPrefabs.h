#pragma once

// The floating combat-text display the battle controller makes at its start: "Combat Text
// System" (the display) and "Combat Text Canvas" (the layer it draws on).
void RegisterCombatTextPrefabs();
