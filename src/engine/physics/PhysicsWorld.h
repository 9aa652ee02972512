#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

class btCollisionWorld;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btDbvtBroadphase;
class btOverlappingPairCache;

namespace engine {

class Collider;
class Rigidbody;

// The per-engine collision world (Bullet's btCollisionWorld, no dynamics). Colliders and bodies
// register themselves while enabled. Each fixed step it moves non-kinematic bodies by their
// velocity, syncs the transforms and reports the contacts that began since the last step.
class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, made on first use.
  [[nodiscard]] static PhysicsWorld& Get();

  void OnFixedStep() override;
  void OnLateUpdateDone() override;

  // Queries (see Physics).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);
  [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggers);
  bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                  QueryTriggerInteraction triggers);
  [[nodiscard]] std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                     QueryTriggerInteraction triggers);
  bool RaycastCollider(Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance);

  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  [[nodiscard]] bool LayersCollide(int a, int b) const { return (collisionMatrix_[a & 31] >> (b & 31)) & 1u; }

  // Brings every registered collider's Bullet object in line with its transform and parameters.
  void SyncTransforms();
  [[nodiscard]] size_t colliderCount() const { return colliders_.size(); }
  // How many Bullet objects were moved or rebuilt by syncs so far (tests, benchmarks).
  [[nodiscard]] uint64_t syncedObjects() const { return syncedObjects_; }

  // Engine side.
  struct PairKey {
    int a, b;  // instance ids, a < b
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const noexcept {
      return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(k.a)) << 32) |
                                   static_cast<uint32_t>(k.b));
    }
  };
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);
  void SyncCollider(Collider& c);
  [[nodiscard]] btCollisionWorld& bulletWorld() { return *world_; }

 private:
  struct Touch {
    Handle<Collider> mover;
    Handle<Collider> other;
    Vector3 point;
    Vector3 normal;  // towards the mover
    float separation = 0;
  };
  struct BodyState {
    bool hasPrevious = false;
    Vector3 position;
    Quaternion rotation;
  };

  void ReportContacts();
  void FindTouches(Collider& mover, Rigidbody& body, std::vector<Touch>& out);
  void Dispatch(const Touch& t, bool trigger, Rigidbody* moverBody);
  [[nodiscard]] bool TriggersHit(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
  }

  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  // Queries and contact tests walk the broadphase trees directly; nothing reads Bullet's pair
  // list, so the broadphase keeps none (moving an object costs a tree update, no pair search).
  std::unique_ptr<btOverlappingPairCache> pairCache_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;

  std::vector<Collider*> colliders_;  // registered while enabled; each unregisters itself
  std::vector<Rigidbody*> bodies_;
  std::unordered_set<PairKey, PairHash> touching_;
  std::unordered_map<int, BodyState> bodyStates_;  // by collider instance id
  std::array<uint32_t, 32> collisionMatrix_;
  uint64_t syncedObjects_ = 0;
  uint64_t poseClock_ = 0;  // Transform's pose clock at the last SyncTransforms
};

}  // namespace engine
