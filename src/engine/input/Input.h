#pragma once
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputSystem;

// The game's view of input for the current frame (see InputSystem for how it is fed). Positions
// are pixels from the bottom-left corner of the screen. Mouse button 0 and touch 0 are the same
// pointer. Without an engine every query answers "nothing pressed".
class Input final {
 public:
  [[nodiscard]] static bool GetKey(KeyCode key);
  [[nodiscard]] static bool GetKeyDown(KeyCode key);
  [[nodiscard]] static bool GetKeyUp(KeyCode key);
  [[nodiscard]] static bool anyKey();
  // A key or a mouse button went down this frame.
  [[nodiscard]] static bool anyKeyDown();

  [[nodiscard]] static bool GetMouseButton(int button);
  [[nodiscard]] static bool GetMouseButtonDown(int button);
  [[nodiscard]] static bool GetMouseButtonUp(int button);
  // z is 0.
  [[nodiscard]] static Vector3 mousePosition();
  [[nodiscard]] static Vector2 mouseScrollDelta();
  [[nodiscard]] static bool mousePresent() { return true; }

  [[nodiscard]] static int touchCount();
  // Touch i of this frame (0 <= i < touchCount); an index out of range logs an error and gives
  // a touch with fingerId -1.
  [[nodiscard]] static Touch GetTouch(int index);
  [[nodiscard]] static bool touchSupported() { return true; }
  [[nodiscard]] static bool multiTouchEnabled() { return true; }
  [[nodiscard]] static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool value);

  // "Mouse X", "Mouse Y" (pointer movement this frame in pixels × 0.1), "Mouse ScrollWheel",
  // "Horizontal", "Vertical" (arrows and WASD, smoothed). Unknown names log an error and give 0.
  [[nodiscard]] static float GetAxis(std::string_view axisName);
  // As GetAxis without smoothing: -1, 0 or 1 for the key axes.
  [[nodiscard]] static float GetAxisRaw(std::string_view axisName);
  // "Fire1" (mouse 0, left control), "Jump" (space), "Submit" (return), "Cancel" (escape).
  [[nodiscard]] static bool GetButton(std::string_view buttonName);
  [[nodiscard]] static bool GetButtonDown(std::string_view buttonName);
  [[nodiscard]] static bool GetButtonUp(std::string_view buttonName);

  // Text typed this frame, with "\b" for each backspace and "\n" for each return.
  [[nodiscard]] static std::string inputString();

  // The state of the current engine (added on first use), for backends and the automation feed.
  [[nodiscard]] static InputSystem* System();
};

}  // namespace engine
