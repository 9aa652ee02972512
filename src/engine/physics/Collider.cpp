/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * withdraws it, and `world_` is non-null just while it is registered. Bounds and single-collider
 * rays need that state, and both sync the Bullet object with the transform before reading it.
 */
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

uint64_t MixShapeKey(uint64_t h, float v) {
  uint32_t bits = 0;
  // Hashes the exact bits, so the smallest change gives a new key; even 0.0 and -0.0 differ.
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

// ColliderOf reads this pointer to get from a Bullet hit back to the collider.
Collider::Collider() : body_(std::make_unique<Body>()) { body_->object.setUserPointer(this); }

Collider::~Collider() {
  // The world keeps raw pointers, so a collider destroyed while registered must withdraw here.
  if (world_) world_->Remove(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

Bounds Collider::bounds() {
  if (!world_ || !body_->object.getCollisionShape()) {
    return Bounds(transform() ? transform()->position() : Vector3::zero(), Vector3::zero());
  }
  world_->SyncCollider(*this);
  btVector3 lo, hi;
  body_->object.getCollisionShape()->getAabb(body_->object.getWorldTransform(), lo, hi);
  Bounds b;
  b.SetMinMax(FromBt(lo), FromBt(hi));
  return b;
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!world_) return false;
  return world_->RaycastCollider(*this, ray, hit, maxDistance);
}

void Collider::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("isTrigger", isTrigger);
}

}  // namespace engine
