#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;

// Marks the colliders on its object and below as a moving body: their contacts with other
// colliders are reported (OnCollisionEnter / OnTriggerEnter) in the fixed step, and a fast body
// is swept from its previous position so it cannot pass through thin geometry between steps.
// There is no dynamics: no gravity, no forces, no collision response. The body moves where the
// game's code puts its transform, or, when not kinematic, by `velocity` each fixed step.
class Rigidbody final : public Behaviour {
 public:
  ~Rigidbody() override;

  void OnEnable() override;
  void OnDisable() override;

  // Kinematic bodies move only by their transform; `velocity()` then reports the measured motion.
  bool isKinematic = false;
  // Sweeps between fixed steps when the body moves farther than its own size.
  bool continuousDetection = true;

  // The velocity set by the game (non-kinematic) or measured over the last fixed step (kinematic).
  [[nodiscard]] Vector3 velocity() const { return isKinematic ? measuredVelocity_ : velocity_; }
  void SetVelocity(const Vector3& v) { velocity_ = v; }

  void Reflect(Reflector& r) override;

  // How fast the body actually moved over the last fixed step, whatever moved it.
  [[nodiscard]] Vector3 measuredVelocity() const { return measuredVelocity_; }

  // Engine side (PhysicsWorld).
  void SetMeasuredVelocity(const Vector3& v) { measuredVelocity_ = v; }
  PhysicsWorld* world_ = nullptr;
  size_t worldIndex_ = 0;
  bool hasPrevious_ = false;
  Vector3 previousPosition_;
  float lastMoveTime_ = 0;

 private:
  Vector3 velocity_;
  Vector3 measuredVelocity_;
};

}  // namespace engine
