#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

void BoxCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("center", center);
  r.Field("size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, Vector3& shapeOffset) {
  // A flat box keeps a sliver of thickness so Bullet's margin stays inside it.
  auto halfOf = [](float s, float k) { return std::max(std::fabs(s * k) * 0.5f, 1e-4f); };
  const Vector3 half(halfOf(size.x, scale.x), halfOf(size.y, scale.y), halfOf(size.z, scale.z));
  shapeOffset = Vector3::Scale(center, scale);
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside the half extents; a thin wall needs a thinner margin than the
  // default 4 cm or its faces would be rounded off.
  const float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(0.04f, smallest * 0.1f));
  return box;
}

uint64_t BoxCollider::ShapeKey() const {
  uint64_t h = 1469598103934665603ull;
  h = MixShapeKey(h, center.x);
  h = MixShapeKey(h, center.y);
  h = MixShapeKey(h, center.z);
  h = MixShapeKey(h, size.x);
  h = MixShapeKey(h, size.y);
  return MixShapeKey(h, size.z);
}

}  // namespace engine
