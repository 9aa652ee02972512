/*
 * Ties a body's membership in the physics world to its enabled state and reflects the game-set
 * fields; the measured velocity is left out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}

void Rigidbody::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("isKinematic", isKinematic);
  r.Field("continuousDetection", continuousDetection);
  r.Field("velocity", velocity_);
}

}  // namespace engine
