#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// 2D rectangle from (x, y) with width and height (which may be negative for an inverted rect).
struct Rect final {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  [[nodiscard]] static constexpr Rect zero() { return {}; }
  [[nodiscard]] static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  [[nodiscard]] constexpr float xMin() const { return x < x + width ? x : x + width; }
  [[nodiscard]] constexpr float xMax() const { return x < x + width ? x + width : x; }
  [[nodiscard]] constexpr float yMin() const { return y < y + height ? y : y + height; }
  [[nodiscard]] constexpr float yMax() const { return y < y + height ? y + height : y; }
  // Setters move one edge and keep the opposite one, as the engine's xMin = ... does.
  void SetXMin(float v) {
    const float old = x + width;
    x = v;
    width = old - x;
  }
  void SetXMax(float v) { width = v - x; }
  void SetYMin(float v) {
    const float old = y + height;
    y = v;
    height = old - y;
  }
  void SetYMax(float v) { height = v - y; }

  [[nodiscard]] constexpr Vector2 position() const { return {x, y}; }
  void SetPosition(const Vector2& p) { x = p.x, y = p.y; }
  [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
  void SetSize(const Vector2& s) { width = s.x, height = s.y; }
  [[nodiscard]] constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  void SetCenter(const Vector2& c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
  [[nodiscard]] constexpr Vector2 min() const { return {xMin(), yMin()}; }
  [[nodiscard]] constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // Min edges inclusive, max edges exclusive. A rect with negative size contains nothing unless
  // allowInverse.
  [[nodiscard]] bool Contains(const Vector2& point, bool allowInverse = false) const;
  [[nodiscard]] bool Contains(const Vector3& point, bool allowInverse = false) const {
    return Contains(Vector2(point.x, point.y), allowInverse);
  }
  // Strict overlap: rects that only share an edge do not overlap.
  [[nodiscard]] bool Overlaps(const Rect& other, bool allowInverse = false) const;

  // (0, 0) is the min corner, (1, 1) the max corner.
  [[nodiscard]] static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoords);
  [[nodiscard]] static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
