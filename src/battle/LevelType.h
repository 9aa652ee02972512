#pragma once
#include <cstdint>

// Kind of a level: animals and a flight (plain), a flight over what the scene holds (special),
// floating targets and a countdown (target), or a landing among charging animals (ground).
enum class LevelType : int32_t { plain = 0, special = 1, target = 2, ground = 3 };

[[nodiscard]] const char* LevelTypeName(LevelType type);
