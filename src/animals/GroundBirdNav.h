#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// Kept on some bird templates for their layout; birds steer themselves, so it moves nothing.
class GroundBirdNav final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;
  void SetDestination(const engine::Vector3& /*v3*/) {}
  void LateUpdate() override {}

  engine::Handle<engine::Transform> lookobj;
  float speed = 0.0f;
  float remainingDistance = 0.0f;
};
