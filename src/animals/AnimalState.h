#pragma once
#include <cstdint>

// What an animal is doing; reported through IEnemyInfo::state and IEnemyState::CurrentState.
enum class AnimalState : int32_t {
  wander = 0,
  flee = 1,
  runtoattack = 2,
  attacking = 3,
  die = 4,
  die_out = 5,
  still = 6,
  run = 7,
  attacked = 8,
};

[[nodiscard]] const char* AnimalStateName(AnimalState state);
