/*
 * Turns a capsule's local parameters and the object's lossy scale into a Bullet capsule, and
 * hashes the parameters so the physics world can tell when to rebuild it.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

void CapsuleCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("center", center);
  r.Field("radius", radius);
  r.Field("height", height);
  r.Field("direction", direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale, Vector3& shapeOffset) {
  const int axis = std::clamp(direction, 0, 2);
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
  const float axisScale = axis == 0 ? sx : axis == 1 ? sy : sz;
  // The cross-section must stay round, so the larger of the two cross-axis scales sets the radius:
  // direction 1 at scale (2, 3, 1) doubles it.
  const float radialScale = axis == 0 ? std::max(sy, sz) : axis == 1 ? std::max(sx, sz) : std::max(sx, sy);
  const float r = std::max(0.0f, radius * radialScale);
  // The full height never goes below the two caps.
  const float cylinder = std::max(0.0f, height * axisScale - 2 * r);
  shapeOffset = Vector3::Scale(center, scale);
  // Bullet takes the length between the cap centres, not the full height: radius 0.5 and height 2
  // at unit scale pass 1.
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

uint64_t CapsuleCollider::ShapeKey() const {
  uint64_t h = 1469598103934665603ull;
  h = MixShapeKey(h, center.x);
  h = MixShapeKey(h, center.y);
  h = MixShapeKey(h, center.z);
  h = MixShapeKey(h, radius);
  h = MixShapeKey(h, height);
  return (h ^ static_cast<uint64_t>(direction)) * 1099511628211ull;
}

}  // namespace engine
