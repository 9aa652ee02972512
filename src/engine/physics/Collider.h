#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// Base of the collision shapes. A collider is in the physics world while it is enabled on an
// active object; its object gives its tag and layer. It follows its transform (world position,
// rotation, lossy scale): the world re-reads the pose before every query and fixed step, only
// for colliders whose transform chain changed.
class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  void OnEnable() override;
  void OnDisable() override;

  // A trigger reports OnTriggerEnter instead of OnCollisionEnter.
  bool isTrigger = false;

  // World-space bounding box (empty box at the object's position while not in the world).
  [[nodiscard]] Bounds bounds();
  // The Rigidbody on this object or its nearest ancestor, if any.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // This collider alone; ignores layers and triggers settings.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);

  void Reflect(Reflector& r) override;

  // Engine side (PhysicsWorld).
  struct Body;
  [[nodiscard]] Body* body() const { return body_.get(); }
  [[nodiscard]] virtual bool IsConvex() const { return true; }
  PhysicsWorld* world_ = nullptr;
  size_t worldIndex_ = 0;
  // What the Bullet object was last synced to; here rather than in Body so the check made before
  // every query touches one object less per collider.
  uint64_t syncedPose_ = 0;
  uint64_t syncedShape_ = 0;
  bool synced_ = false;  // BuildShape ran for syncedShape_ (the shape may still be null)
  // The root of this collider's object, valid while Transform::ParentChanges() is poseRootAt_.
  Transform* poseRoot_ = nullptr;
  uint64_t poseRootAt_ = ~0ull;

 protected:
  // The Bullet shape for the current parameters at `scale` (the lossy scale), and where the
  // shape's origin lies in the object's frame (already scaled). Null when the parameters make
  // no shape (an empty mesh).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& shapeOffset) = 0;
  // Changes whenever a parameter that BuildShape reads changes.
  [[nodiscard]] virtual uint64_t ShapeKey() const = 0;

  // Shapes that keep a pointer to outside data (meshes, heightfields) park it here.
  std::shared_ptr<void> shapeData_;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<Body> body_;
};

// Mixes floats into a shape key.
[[nodiscard]] uint64_t MixShapeKey(uint64_t h, float v);

}  // namespace engine
