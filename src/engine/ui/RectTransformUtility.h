#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

// Screen points and interface rectangles. Screen-space canvases make world space screen pixels,
// so no camera is involved.
class RectTransformUtility final {
 public:
  // The screen point in the rectangle's local space (the plane z = 0); false when the rectangle
  // is scaled to nothing.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 Vector2& localPoint);
  [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform* rect,
                                                         const Vector2& screenPoint);
  [[nodiscard]] static Vector2 WorldToScreenPoint(const Vector3& worldPoint) {
    return {worldPoint.x, worldPoint.y};
  }
};

}  // namespace engine
