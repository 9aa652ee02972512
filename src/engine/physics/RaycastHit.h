#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or sweep. The pointers are valid for the frame of the query; keep a
// Handle<Collider> to hold on to the collider longer.
struct RaycastHit final {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  // Triangle index for mesh colliders and terrains (-1 for primitive shapes).
  int triangleIndex = -1;

  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] Rigidbody* rigidbody() const;
};

}  // namespace engine
