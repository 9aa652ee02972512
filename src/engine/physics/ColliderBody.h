#pragma once
// Engine side: the Bullet object behind a Collider. Only the physics module includes this.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

struct Collider::Body {
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  Vector3 shapeOffset;
  Vector3 builtScale;
  bool inWorld = false;  // added to the Bullet world
};

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                    static_cast<float>(q.w()));
}

// The collider a Bullet object stands for.
inline Collider* ColliderOf(const btCollisionObject* o) {
  return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine
