#pragma once
#include <cstdint>

// State of the battle in progress, held in GameManager::gameState.
enum class GameState : int32_t { Menu = 0, Battle = 1, Success = 2, Fail = 3, None = 4, Die = 5 };

[[nodiscard]] const char* GameStateName(GameState state);
