#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; `height` is the full length including both caps.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  // 0 = x, 1 = y, 2 = z.
  int direction = 1;

  void Reflect(Reflector& r) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& shapeOffset) override;
  [[nodiscard]] uint64_t ShapeKey() const override;
};

}  // namespace engine
