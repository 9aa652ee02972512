#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class EventSystem;

// What every event handler receives.
class BaseEventData {
 public:
  virtual ~BaseEventData() = default;

  // Marks the event as handled; handlers that care read `used`.
  void Use() { used = true; }
  void Reset() { used = false; }

  bool used = false;
  Handle<EventSystem> eventSystem;
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// The state of one pointer (the mouse and the first finger are pointer 0; other fingers carry
// their finger id). Positions are screen pixels from the bottom-left corner.
class PointerEventData final : public BaseEventData {
 public:
  int pointerId = 0;
  Vector2 position;
  // Movement since the previous frame.
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object the pointer is over (the top graphic's object) and the chain it has entered.
  Handle<GameObject> pointerEnter;
  std::vector<Handle<GameObject>> hovered;
  // The object that received the press (the down handler, else the click handler) — released
  // over the same click handler it clicks; the raw object first pressed; the object being dragged.
  Handle<GameObject> pointerPress;
  Handle<GameObject> rawPointerPress;
  Handle<GameObject> lastPress;
  Handle<GameObject> pointerDrag;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  float clickTime = 0.0f;
  int clickCount = 0;

  [[nodiscard]] bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  [[nodiscard]] bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

}  // namespace engine
