/*
 * Implements an axis-aligned box stored as a center and half sizes. Growing to include something
 * goes through the min and max corners, and the queries compare or clamp against those corners
 * axis by axis.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

// Expects min <= max on each axis, or extents turn negative. From 0 and 4 on an axis come extent 2
// and center 2.
void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  // Two opposite corners are enough, since both boxes are axis-aligned.
  Encapsulate(other.center - other.extents);
  Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
  // Extents are half sizes: an amount of 2 moves each face out by 1 and leaves the center in
  // place.
  const float half = amount * 0.5f;
  extents += Vector3(half, half, half);
}

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
  float distance = 0.0f;
  return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the ray is inside the box for t in [tMin, tMax].
  const Vector3 lo = min(), hi = max();
  float tMin = -Mathf::Infinity, tMax = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    // Dividing by a direction this close to 0 would give infinities or NaN.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;  // parallel to this slab and outside it
      continue;
    }
    float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
    // A ray going in the negative direction meets the high face first.
    if (t0 > t1) std::swap(t0, t1);
    tMin = Mathf::Max(tMin, t0);
    tMax = Mathf::Min(tMax, t1);
    // Entering one slab at 5 after leaving another at 4 is a miss.
    if (tMin > tMax) return false;
  }
  if (tMax < 0.0f) return false;  // the box is behind the ray
  // Written only on a hit, and counted in lengths of ray.direction.
  distance = tMin;
  return true;
}

float Bounds::SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  // Clamps each axis: in a box from 0 to 2, (5, 1, -1) becomes (2, 1, 0), so SqrDistance gives 9 +
  // 0 + 1 = 10.
  return Vector3::Max(min(), Vector3::Min(max(), point));
}

}  // namespace engine
