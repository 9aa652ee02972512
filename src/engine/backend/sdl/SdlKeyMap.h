#pragma once
#include <SDL2/SDL_keycode.h>

#include "engine/input/KeyCode.h"

namespace engine {

// The engine key for an SDL key; KeyCode::None for keys the game has no name for.
[[nodiscard]] KeyCode KeyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
