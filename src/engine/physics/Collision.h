#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint final {
  Vector3 point;
  // Points from the other collider towards this one.
  Vector3 normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  // Negative when the shapes overlap.
  float separation = 0;
};

// What OnCollisionEnter receives: the other side of the contact, seen from the receiver.
class Collision final {
 public:
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
  // Velocity of the receiver's body relative to the other's, over the last fixed step.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
  [[nodiscard]] const ContactPoint& GetContact(int index) const {
    return contacts.at(static_cast<size_t>(index));
  }
};

}  // namespace engine
