/*
 * A box given by its local centre and full edge lengths, both hashed so that a change triggers a
 * rebuild.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();

  void Reflect(Reflector& r) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& shapeOffset) override;
  [[nodiscard]] uint64_t ShapeKey() const override;
};

}  // namespace engine
