/*
 * A static front for the current engine's PhysicsWorld that keeps no state of its own. The Raycast
 * overloads funnel into the one taking a Ray and a hit, and the world does the syncing and
 * filtering. Since the world is fetched with GetOrAddSubsystem, the first call may create it.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// `hit` is written on success only. A zero direction, or a maxDistance that is NaN or not above
// zero, returns false.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  // The hit is thrown away, but the closest one is still searched for, so this overload is no
  // cheaper.
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().RaycastAll(ray, maxDistance, layerMask, triggers);
}

// A radius of zero or less returns false here, whereas OverlapSphere accepts zero and raises it to
// 1e-4.
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().SphereCast(ray, radius, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
  // Gathers every match before testing for emptiness. A negative or non-finite radius yields an
  // empty list, hence false.
  return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

// The world masks layer numbers to 0..31, so 33 acts as 1, and updates both directions, so
// argument order does not matter.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // The world stores which layers do collide, hence the negation.
  return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace engine
