/*
 * Turns a centre, a radius and the object's scale into a Bullet sphere, and hashes the unscaled
 * fields into a shape key.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

void SphereCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("center", center);
  r.Field("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, Vector3& shapeOffset) {
  // Scale (1, -3, 2) gives s = 3, so radius 0.5 becomes 1.5; a mirrored axis counts by its
  // magnitude.
  const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  shapeOffset = Vector3::Scale(center, scale);
  return std::make_unique<btSphereShape>(std::max(0.0f, radius * s));
}

uint64_t SphereCollider::ShapeKey() const {
  uint64_t h = 1469598103934665603ull;
  h = MixShapeKey(h, center.x);
  h = MixShapeKey(h, center.y);
  h = MixShapeKey(h, center.z);
  return MixShapeKey(h, radius);
}

}  // namespace engine
