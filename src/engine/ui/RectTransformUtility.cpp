/*
 * Maps screen points into a rectangle's local plane by inverting the x/y part of its world matrix;
 * the containment test is that mapping followed by an edge-inclusive comparison with the local
 * rectangle.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              Vector2& localPoint) {
  if (!rect) return false;
  Vector3 corners[4];
  rect->GetWorldCorners(corners);  // syncs the chain
  const Matrix4x4 m = rect->localToWorldMatrix();
  const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
  const float det = a * d - b * c;
  // The determinant is the area scale: scaling by 2 and 3 gives 6, while zero on either axis gives
  // 0 and nothing to divide by. localPoint is untouched on failure.
  if (std::fabs(det) < 1e-9f) return false;
  const float px = screenPoint.x - m(0, 3), py = screenPoint.y - m(1, 3);
  localPoint = Vector2((d * px - b * py) / det, (-c * px + a * py) / det);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        const Vector2& screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  const Rect r = rect->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
