/*
 * Tests points and rectangles against a rectangle's edges and maps between points and fractions of
 * its sides.
 */
#include "engine/math/Rect.h"

#include "engine/math/Mathf.h"

namespace engine {

bool Rect::Contains(const Vector2& p, bool allowInverse) const {
  // xMin() and its siblings sort the edges, so x = 5 with width -3 covers 2 up to, but not
  // including, 5.
  if (allowInverse) return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
}

bool Rect::Overlaps(const Rect& o, bool allowInverse) const {
  if (allowInverse) {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // Without allowInverse the stored edges are taken as they are (x is the left edge).
  return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
}

Vector2 Rect::NormalizedToPoint(const Rect& r, const Vector2& n) {
  // Unclamped, so fractions outside 0 to 1 give points outside the rectangle.
  return {Mathf::LerpUnclamped(r.x, r.x + r.width, n.x), Mathf::LerpUnclamped(r.y, r.y + r.height, n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& r, const Vector2& p) {
  return {Mathf::InverseLerp(r.x, r.x + r.width, p.x), Mathf::InverseLerp(r.y, r.y + r.height, p.y)};
}

}  // namespace engine
