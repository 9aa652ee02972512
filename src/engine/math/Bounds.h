#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box. Containment and intersection include the faces.
struct Bounds final {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  [[nodiscard]] constexpr Vector3 size() const { return extents * 2.0f; }
  void SetSize(const Vector3& size) { extents = size * 0.5f; }
  [[nodiscard]] constexpr Vector3 min() const { return center - extents; }
  [[nodiscard]] constexpr Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max);

  // Grows to include the point / the other box.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // Grows each size component by amount.
  void Expand(float amount);
  void Expand(const Vector3& amount);

  [[nodiscard]] bool Contains(const Vector3& point) const;
  [[nodiscard]] bool Intersects(const Bounds& other) const;
  [[nodiscard]] bool IntersectRay(const Ray& ray) const;
  // distance to the entry point along the ray; negative when the origin is inside the box.
  [[nodiscard]] bool IntersectRay(const Ray& ray, float& distance) const;
  // Squared distance from the point to the box; 0 inside.
  [[nodiscard]] float SqrDistance(const Vector3& point) const;
  // The point of the box nearest to point (point itself when inside).
  [[nodiscard]] Vector3 ClosestPoint(const Vector3& point) const;
};

// Approximately equal centres and extents.
[[nodiscard]] inline bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
[[nodiscard]] inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine
