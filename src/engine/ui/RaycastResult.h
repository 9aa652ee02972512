#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

// One graphic under a screen point. Results come topmost first.
struct RaycastResult final {
  Handle<GameObject> gameObject;
  Handle<Graphic> graphic;
  // The sorting order of the canvas it is drawn with, and its place in the drawing order
  // (higher is drawn later, on top).
  int sortingOrder = 0;
  int depth = 0;
  Vector2 screenPosition;

  [[nodiscard]] bool isValid() const { return gameObject.Get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine
