#pragma once
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger (or the mouse's pointer 0) in the current frame. Positions are pixels from the
// bottom-left corner of the screen.
struct Touch final {
  int fingerId = -1;
  Vector2 position;
  Vector2 rawPosition;
  // Change of position since the previous frame; zero in the frame the touch began.
  Vector2 deltaPosition;
  // Seconds since the previous frame's update of this touch.
  float deltaTime = 0.0f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
