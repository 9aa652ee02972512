#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform scale uses the largest axis, as the engine this mirrors does.
class SphereCollider final : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  void Reflect(Reflector& r) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& shapeOffset) override;
  [[nodiscard]] uint64_t ShapeKey() const override;
};

}  // namespace engine
