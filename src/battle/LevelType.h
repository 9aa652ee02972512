#pragma once
#include <cstdint>

// Kind of a level: animals and a flight (plain, special), floating targets and a countdown
// (target), or a landing with charging animals (ground).
enum class LevelType : int32_t { plain = 0, special = 1, target = 2, ground = 3 };

[[nodiscard]] const char* LevelTypeName(LevelType type);
