#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

// The slow-motion camera riding on a sniper bullet: while shown it spins the bullet model and
// swings the camera round it (game time, so at a time scale of 0.01 the moves last seconds).
class BulletCameraController final : public engine::MonoBehaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::ParticleSystem> pas;
  engine::Handle<engine::Transform> bulletObj;
  engine::Handle<engine::Transform> CameraClone;
};
