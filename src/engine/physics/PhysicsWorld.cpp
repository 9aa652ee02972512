#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SafeCall.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Contacts closer than this count as touching (Bullet reports touching shapes at ~0).
constexpr btScalar kTouchSlop = 1e-3f;

// Whether a query may report this object.
bool Accept(const btCollisionObject* o, int layerMask, bool hitTriggers) {
  Collider* c = ColliderOf(o);
  if (!c || c->IsMarkedForDestroy()) return false;
  GameObject* go = c->gameObject();
  if (!go || go->IsMarkedForDestroy()) return false;
  if (!((static_cast<uint32_t>(layerMask) >> go->layer()) & 1u)) return false;
  return hitTriggers || !c->isTrigger;
}

// A transform chain's fingerprint: changes when any local value up the chain or the chain itself
// changes. A few loads per level, so checking 200 static colliders before each query is cheap.
uint64_t PoseKey(const GameObject* go) {
  uint64_t h = 1469598103934665603ull;
  for (; go; go = go->parent()) {
    h = (h ^ go->transform()->version()) * 1099511628211ull;
    h = (h ^ reinterpret_cast<uintptr_t>(go)) * 1099511628211ull;
  }
  return h;
}

// Where the segment from -> to enters a box: the fraction along it and the face's normal, both
// in world space. A segment that starts inside the box does not see it, like any convex shape.
bool SegmentEntersBox(const btCollisionObject& obj, const btBoxShape& box, const btVector3& from,
                      const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btTransform toLocal = obj.getWorldTransform().inverse();
  const btVector3 a = toLocal * from, d = toLocal * to - a;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0, leave = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  fraction = enter;
  normal = obj.getWorldTransform().getBasis() * n;
  return true;
}

// The filtering every ray query shares: layer mask and triggers, back faces of meshes ignored,
// and a ray that starts inside a convex shape does not see it.
template <class Base>
struct FilteredRay : Base {
  int mask;
  bool triggers;
  FilteredRay(const btVector3& from, const btVector3& to, int m, bool t)
      : Base(from, to), mask(m), triggers(t) {
    this->m_flags =
        btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!Accept(obj, mask, triggers)) return false;
    if (obj->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    // Boxes are solved exactly here: Bullet's iterative convex cast misses wide boxes (a floor)
    // for rays that start far from their centre.
    const_cast<FilteredRay*>(this)->AddBoxHit(*obj);
    return false;
  }
  void AddBoxHit(const btCollisionObject& obj) {
    btScalar fraction;
    btVector3 normal;
    const auto& box = static_cast<const btBoxShape&>(*obj.getCollisionShape());
    if (!SegmentEntersBox(obj, box, this->m_rayFromWorld, this->m_rayToWorld, fraction, normal)) return;
    if (fraction > this->m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult r(&obj, nullptr, normal, fraction);
    this->addSingleResult(r, true);
  }
  [[nodiscard]] bool StartsInside(const btCollisionWorld::LocalRayResult& r) const {
    Collider* c = ColliderOf(r.m_collisionObject);
    return r.m_hitFraction <= 0 && c && c->IsConvex();
  }
};

struct ClosestRay final : FilteredRay<btCollisionWorld::ClosestRayResultCallback> {
  using FilteredRay::FilteredRay;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (StartsInside(r)) return m_closestHitFraction;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct AllRays final : FilteredRay<btCollisionWorld::AllHitsRayResultCallback> {
  std::vector<int> triangles;
  using FilteredRay::FilteredRay;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (StartsInside(r)) return m_closestHitFraction;
    triangles.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
  int mask;
  bool triggers;
  int triangle = -1;
  ClosestSweep(const btVector3& from, const btVector3& to, int m, bool t)
      : ClosestConvexResultCallback(from, to), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Shapes the sphere already overlaps at the start are not reported.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether any triangle of a mesh or heightfield lies within the sphere; stops testing at the first.
struct SphereTriangles final : btTriangleCallback {
  btVector3 center;
  btScalar radiusSq;
  bool touching = false;
  void processTriangle(btVector3* t, int, int) override {
    if (!touching && (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radiusSq)
      touching = true;
  }
};

// Sphere against the triangles of a concave collider, in the shape's frame. Bullet's own
// contact test would build a contact for every triangle under the sphere (thousands for a
// 30 m sphere on a terrain); one touching triangle is enough here.
bool SphereTouchesConcave(const btCollisionObject& o, const btVector3& center, btScalar radius) {
  const btTransform& t = o.getWorldTransform();
  const btVector3 local = t.invXform(center);
  const auto* shape = static_cast<const btConcaveShape*>(o.getCollisionShape());
  if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
    // Quick answer on a heightfield: the surface right under (or over) the centre.
    if (const auto* terrain = dynamic_cast<const TerrainCollider*>(ColliderOf(&o))) {
      const Vector3 world = FromBt(center);
      const Transform* tt = terrain->transform();
      const Vector3 p = tt->InverseTransformPoint(world);
      const Vector3 size = terrain->size();
      if (p.x >= 0 && p.z >= 0 && p.x <= size.x && p.z <= size.z) {
        const Vector3 surface = tt->TransformPoint(Vector3(p.x, terrain->HeightAtLocal(p.x, p.z), p.z));
        if (Vector3::Distance(surface, world) <= radius) return true;
      }
    }
  }
  SphereTriangles cb;
  cb.center = local;
  cb.radiusSq = radius * radius;
  const btVector3 r(radius, radius, radius);
  const_cast<btConcaveShape*>(shape)->processAllTriangles(&cb, local - r, local + r);
  return cb.touching;
}

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  int mask;
  bool triggers;
  const btCollisionObject* probe;
  btVector3 center;
  btScalar radius;
  std::vector<Collider*> found;
  OverlapCollector(int m, bool t, const btCollisionObject* p, const btVector3& c, btScalar r)
      : mask(m), triggers(t), probe(p), center(c), radius(r) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == probe || !Accept(o, mask, triggers)) return false;
    Collider* c = ColliderOf(o);
    // One report per collider: once found, skip the narrow phase for it.
    if (std::find(found.begin(), found.end(), c) != found.end()) return false;
    if (o->getCollisionShape()->isConcave()) {
      if (SphereTouchesConcave(*o, center, radius)) const_cast<OverlapCollector*>(this)->found.push_back(c);
      return false;
    }
    return true;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > kTouchSlop) return 0;
    const btCollisionObject* other =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    Collider* c = ColliderOf(other);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// Everything a moving collider touches now.
struct TouchCollector final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* mover;
  std::function<bool(const btCollisionObject*)> accept;
  struct Hit {
    const btCollisionObject* other;
    btVector3 point, normal;
    btScalar separation;
  };
  std::vector<Hit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != mover && accept(o);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > kTouchSlop) return 0;
    const bool moverIsA = a->getCollisionObject() == mover;
    const btCollisionObject* other = moverIsA ? b->getCollisionObject() : a->getCollisionObject();
    // m_normalWorldOnB points from B to A.
    const btVector3 towardsMover = moverIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    for (auto& h : hits) {
      if (h.other == other) {
        if (cp.getDistance() < h.separation)
          h = {other, cp.getPositionWorldOnB(), towardsMover, cp.getDistance()};
        return 0;
      }
    }
    hits.push_back({other, moverIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA(), towardsMover,
                    cp.getDistance()});
    return 0;
  }
};

// Everything a swept shape passes through, nearest first per object.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* mover;
  std::function<bool(const btCollisionObject*)> accept;
  struct Hit {
    const btCollisionObject* other;
    btScalar fraction;
    btVector3 point, normal;
  };
  std::vector<Hit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != mover && accept(o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    for (auto& h : hits) {
      if (h.other == r.m_hitCollisionObject) {
        if (r.m_hitFraction < h.fraction) h = {h.other, r.m_hitFraction, r.m_hitPointLocal, n};
        return m_closestHitFraction;
      }
    }
    hits.push_back({r.m_hitCollisionObject, r.m_hitFraction, r.m_hitPointLocal, n});
    // Keep the full sweep length so every object along the way is found.
    return m_closestHitFraction;
  }
};

PhysicsWorld::PairKey MakeKey(int a, int b) {
  return a < b ? PhysicsWorld::PairKey{a, b} : PhysicsWorld::PairKey{b, a};
}

void DeliverTo(GameObject* go, const std::function<void(MonoBehaviour&)>& f) {
  if (!go || go->IsMarkedForDestroy()) return;
  std::vector<Handle<MonoBehaviour>> targets;
  for (MonoBehaviour* m : go->GetComponents<MonoBehaviour>()) targets.emplace_back(m);
  for (auto& h : targets) {
    // Contact messages reach disabled scripts too, so a script can enable itself on a contact.
    if (MonoBehaviour* m = h.Get(); m && !m->IsMarkedForDestroy()) f(*m);
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      pairCache_(std::make_unique<btNullPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())) {
  // No pair search when an object moves (there is no pair list to fill); the trees are kept in
  // shape by SyncTransforms instead of the pair pass that would otherwise do it.
  broadphase_->m_deferedcollide = true;
  // A moving object's box is widened ahead of it by half its size, so walking animals are
  // re-inserted into the tree every few steps rather than every step.
  broadphase_->setVelocityPrediction(1);
  // And by half a metre all round (Bullet's default is 5 cm): posed parts sway back and forth
  // within it instead of leaving their box every step. Queries test the exact shapes anyway.
  gDbvtMargin = btScalar(0.5);
  collisionMatrix_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    if (c->body()->inWorld) world_->removeCollisionObject(&c->body()->object);
    c->body()->inWorld = false;
    c->world_ = nullptr;
  }
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().GetOrAddSubsystem<PhysicsWorld>(); }

// ---- registration ----

void PhysicsWorld::Add(Collider* c) {
  if (c->world_ == this) return;
  c->world_ = this;
  c->worldIndex_ = colliders_.size();
  colliders_.push_back(c);
  c->synced_ = false;
  c->syncedPose_ = 0;
}

void PhysicsWorld::Remove(Collider* c) {
  if (c->world_ != this) return;
  Collider::Body& b = *c->body();
  if (b.inWorld) world_->removeCollisionObject(&b.object);
  b.inWorld = false;
  const size_t i = c->worldIndex_;
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  c->world_ = nullptr;
  const int id = c->GetInstanceID();
  std::erase_if(touching_, [id](const PairKey& k) { return k.a == id || k.b == id; });
  bodyStates_.erase(id);
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (b->world_ == this) return;
  b->world_ = this;
  b->worldIndex_ = bodies_.size();
  bodies_.push_back(b);
  b->SetMeasuredVelocity(Vector3::zero());
  b->hasPrevious_ = false;
}

void PhysicsWorld::Remove(Rigidbody* b) {
  if (b->world_ != this) return;
  const size_t i = b->worldIndex_;
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = i;
  bodies_.pop_back();
  b->world_ = nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  a &= 31, b &= 31;
  if (ignore) {
    collisionMatrix_[a] &= ~(1u << b);
    collisionMatrix_[b] &= ~(1u << a);
  } else {
    collisionMatrix_[a] |= 1u << b;
    collisionMatrix_[b] |= 1u << a;
  }
}

// ---- sync ----

void PhysicsWorld::SyncCollider(Collider& c) {
  GameObject* go = c.gameObject();
  if (!go) return;
  const uint64_t pose = PoseKey(go);
  const uint64_t shapeKey = c.ShapeKey();
  if (c.synced_ && pose == c.syncedPose_ && shapeKey == c.syncedShape_) return;
  Collider::Body& b = *c.body();
  ++syncedObjects_;
  const Transform* t = go->transform();
  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  const Vector3 scale = t->lossyScale();
  if (!c.synced_ || shapeKey != c.syncedShape_ || scale != b.builtScale) {
    if (b.inWorld) world_->removeCollisionObject(&b.object);
    b.inWorld = false;
    b.object.setCollisionShape(nullptr);
    b.shape = c.BuildShape(scale, b.shapeOffset);
    b.builtScale = scale;
    c.syncedShape_ = shapeKey;
    c.synced_ = true;
    if (b.shape) b.object.setCollisionShape(b.shape.get());
  }
  c.syncedPose_ = pose;
  if (!b.shape) return;
  b.object.setWorldTransform(btTransform(ToBt(rotation), ToBt(position + rotation * b.shapeOffset)));
  if (!b.inWorld) {
    world_->addCollisionObject(&b.object);
    b.inWorld = true;
  } else {
    world_->updateSingleAabb(&b.object);
  }
}

void PhysicsWorld::SyncTransforms() {
  const uint64_t before = syncedObjects_;
  const uint64_t since = poseClock_;
  poseClock_ = Transform::TakePoseClock();
  const uint64_t parents = Transform::ParentChanges();
  for (Collider* c : colliders_) {
    // Nothing in the collider's whole tree moved since the last sync (the scenery, mostly): only
    // its own parameters can have changed. Its root tells, without a walk up the chain.
    if (c->synced_ && c->poseRootAt_ == parents && !c->poseRoot_->MovedSince(since) &&
        c->ShapeKey() == c->syncedShape_) {
      continue;
    }
    SyncCollider(*c);
    if (c->poseRootAt_ != parents) {
      if (GameObject* go = c->gameObject()) {
        c->poseRoot_ = go->transform()->root();
        c->poseRootAt_ = parents;
      }
    }
  }
  // Moved objects loosen the dynamic tree; one incremental pass each sync that moved something
  // keeps ray casts as fast as a fresh tree.
  if (syncedObjects_ != before) broadphase_->m_sets[0].optimizeIncremental(1);
}

// ---- queries ----

namespace {

// A finite ray end: an infinite ray is clipped to the world's box so Bullet's fractions keep
// their precision.
float FiniteLength(btBroadphaseInterface& bp, const Vector3& origin, float maxDistance) {
  btVector3 lo, hi;
  bp.getBroadphaseAabb(lo, hi);
  float reach = 0;
  for (int i = 0; i < 8; ++i) {
    const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    reach = std::max(reach, static_cast<float>((corner - ToBt(origin)).length()));
  }
  reach += 1.0f;
  return std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  if (!(maxDistance > 0) || ray.direction.sqrMagnitude() == 0) return false;
  SyncTransforms();
  const float length = FiniteLength(*broadphase_, ray.origin, maxDistance);
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
  ClosestRay cb(from, to, layerMask, TriggersHit(triggers));
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.collider = ColliderOf(cb.m_collisionObject);
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
  hit.point = ray.origin + ray.direction * hit.distance;
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  hit.triangleIndex = -1;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  if (!(maxDistance > 0) || ray.direction.sqrMagnitude() == 0) return out;
  SyncTransforms();
  const float length = FiniteLength(*broadphase_, ray.origin, maxDistance);
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
  AllRays cb(from, to, layerMask, TriggersHit(triggers));
  world_->rayTest(from, to, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    Collider* c = ColliderOf(cb.m_collisionObjects[i]);
    const float d = static_cast<float>(cb.m_hitFractions[i]) * length;
    // A mesh can be crossed more than once; keep each collider's nearest hit.
    auto it = std::find_if(out.begin(), out.end(), [c](const RaycastHit& h) { return h.collider == c; });
    if (it != out.end() && it->distance <= d) continue;
    RaycastHit h;
    h.collider = c;
    h.distance = d;
    h.point = ray.origin + ray.direction * d;
    h.normal = FromBt(cb.m_hitNormalWorld[i].normalized());
    h.triangleIndex = c && c->IsConvex() ? -1 : cb.triangles[static_cast<size_t>(i)];
    if (it != out.end())
      *it = h;
    else
      out.push_back(h);
  }
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers) {
  if (!(maxDistance > 0) || !(radius > 0) || ray.direction.sqrMagnitude() == 0) return false;
  SyncTransforms();
  const float length = FiniteLength(*broadphase_, ray.origin, maxDistance) + radius;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + ray.direction * length));
  ClosestSweep cb(from.getOrigin(), to.getOrigin(), layerMask, TriggersHit(triggers));
  world_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  hit.collider = ColliderOf(cb.m_hitCollisionObject);
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  hit.triangleIndex = hit.collider && hit.collider->IsConvex() ? -1 : cb.triangle;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius >= 0) || !std::isfinite(radius)) return {};
  SyncTransforms();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb(layerMask, TriggersHit(triggers), &probe, ToBt(center), std::max(radius, 1e-4f));
  world_->contactTest(&probe, cb);
  return std::move(cb.found);
}

bool PhysicsWorld::RaycastCollider(Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!(maxDistance > 0) || ray.direction.sqrMagnitude() == 0) return false;
  SyncCollider(c);
  Collider::Body& b = *c.body();
  if (!b.shape || !b.inWorld) return false;
  btVector3 lo, hi;
  b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
  // Long enough to cross the collider's box from the ray's origin.
  float reach =
      static_cast<float>((ToBt(ray.origin) - (lo + hi) * 0.5f).length() + (hi - lo).length()) + 1.0f;
  const float length = std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
  ClosestRay cb(from, to, Physics::AllLayers, true);
  if (b.shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    cb.AddBoxHit(b.object);
  else
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &b.object, b.shape.get(),
                                    b.object.getWorldTransform(), cb);
  if (!cb.hasHit()) return false;
  hit.collider = &c;
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
  hit.point = ray.origin + ray.direction * hit.distance;
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  hit.triangleIndex = -1;
  return true;
}

// ---- contacts ----

void PhysicsWorld::OnFixedStep() {
  const float dt = Time::fixedDeltaTime();
  // Non-kinematic bodies move by their velocity; there is no other dynamics.
  std::vector<Handle<Rigidbody>> bodies(bodies_.begin(), bodies_.end());
  for (auto& h : bodies) {
    Rigidbody* b = h.Get();
    if (!b || b->isKinematic || b->IsMarkedForDestroy()) continue;
    const Vector3 v = b->velocity();
    if (v.sqrMagnitude() > 0) b->transform()->SetPosition(b->transform()->position() + v * dt);
  }
  SyncTransforms();
  ReportContacts();
}

void PhysicsWorld::OnLateUpdateDone() {
  // Bodies move in Update (by the game's code) or in fixed steps (by velocity), so a frame may
  // see no motion at all: velocity is measured over the time since the last move.
  const float now = Time::time();
  for (Rigidbody* b : bodies_) {
    if (!b->gameObject()) continue;
    const Vector3 p = b->transform()->position();
    if (!b->hasPrevious_) {
      b->hasPrevious_ = true;
      b->previousPosition_ = p;
      b->lastMoveTime_ = now;
      continue;
    }
    if (p != b->previousPosition_) {
      const float dt = now - b->lastMoveTime_;
      b->SetMeasuredVelocity(dt > 0 ? (p - b->previousPosition_) / dt : Vector3::zero());
      b->previousPosition_ = p;
      b->lastMoveTime_ = now;
    } else if (now - b->lastMoveTime_ > 2 * Time::fixedDeltaTime()) {
      b->SetMeasuredVelocity(Vector3::zero());
      b->lastMoveTime_ = now;
    }
  }
}

void PhysicsWorld::FindTouches(Collider& mover, Rigidbody& body, std::vector<Touch>& out) {
  Collider::Body& mb = *mover.body();
  if (!mb.shape || !mb.inWorld) return;
  const int moverLayer = mover.gameObject()->layer();
  auto accept = [&](const btCollisionObject* o) {
    Collider* c = ColliderOf(o);
    if (!c || c == &mover || c->IsMarkedForDestroy() || !c->gameObject() ||
        c->gameObject()->IsMarkedForDestroy()) {
      return false;
    }
    if (!LayersCollide(moverLayer, c->gameObject()->layer())) return false;
    // The colliders of one body do not touch each other.
    return c->attachedRigidbody() != &body;
  };

  auto emit = [&](const btCollisionObject* other, const btVector3& point, const btVector3& normal,
                  btScalar sep) {
    Touch t;
    t.mover = Handle<Collider>(&mover);
    t.other = Handle<Collider>(ColliderOf(other));
    t.point = FromBt(point);
    t.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    t.separation = static_cast<float>(sep);
    out.push_back(t);
  };

  TouchCollector touches;
  touches.mover = &mb.object;
  touches.accept = accept;
  world_->contactTest(&mb.object, touches);
  for (auto& h : touches.hits) emit(h.other, h.point, h.normal, h.separation);

  // A fast body is swept from where it was at the previous step, so it cannot skip a thin wall.
  BodyState& state = bodyStates_[mover.GetInstanceID()];
  const btTransform& now = mb.object.getWorldTransform();
  const Vector3 nowPos = FromBt(now.getOrigin());
  if (state.hasPrevious && body.continuousDetection && mover.IsConvex()) {
    btVector3 lo, hi;
    mb.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const float size =
        static_cast<float>(std::min({hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z()})) * 0.5f;
    if ((nowPos - state.position).magnitude() > size) {
      SweepCollector sweep;
      sweep.mover = &mb.object;
      sweep.accept = accept;
      const btTransform from(ToBt(state.rotation), ToBt(state.position));
      world_->convexSweepTest(static_cast<btConvexShape*>(mb.shape.get()), from, now, sweep);
      // Nearest first: a script that reacts to the first contact (and destroys itself) sees it first.
      std::sort(
          sweep.hits.begin(), sweep.hits.end(),
          [](const SweepCollector::Hit& a, const SweepCollector::Hit& b) { return a.fraction < b.fraction; });
      for (auto& h : sweep.hits) {
        const bool known = std::any_of(touches.hits.begin(), touches.hits.end(),
                                       [&](const TouchCollector::Hit& t) { return t.other == h.other; });
        if (!known) emit(h.other, h.point, h.normal, 0);
      }
    }
  }
  state.hasPrevious = true;
  state.position = nowPos;
  state.rotation = FromBt(now.getRotation());
}

void PhysicsWorld::ReportContacts() {
  std::vector<Touch> touches;
  std::vector<Handle<Rigidbody>> bodies(bodies_.begin(), bodies_.end());
  for (auto& h : bodies) {
    Rigidbody* body = h.Get();
    if (!body || body->IsMarkedForDestroy() || !body->gameObject()) continue;
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>()) {
      if (c->world_ != this || c->attachedRigidbody() != body) continue;
      FindTouches(*c, *body, touches);
    }
  }

  std::unordered_set<PairKey, PairHash> now;
  std::vector<const Touch*> began;
  for (const Touch& t : touches) {
    Collider* a = t.mover.Get();
    Collider* b = t.other.Get();
    if (!a || !b) continue;
    const PairKey key = MakeKey(a->GetInstanceID(), b->GetInstanceID());
    if (!now.insert(key).second) continue;  // the other body of the pair found it too
    if (!touching_.count(key)) began.push_back(&t);
  }
  touching_ = std::move(now);

  for (const Touch* t : began) {
    Collider* mover = t->mover.Get();
    Collider* other = t->other.Get();
    if (!mover || !other || mover->IsMarkedForDestroy() || other->IsMarkedForDestroy()) continue;
    Dispatch(*t, mover->isTrigger || other->isTrigger, mover->attachedRigidbody());
  }
}

void PhysicsWorld::Dispatch(const Touch& t, bool trigger, Rigidbody* moverBody) {
  Collider* mover = t.mover.Get();
  Collider* other = t.other.Get();
  Rigidbody* otherBody = other->attachedRigidbody();
  // A body's scripts hear about the contacts of the colliders below it as well.
  auto receivers = [](Collider* c, Rigidbody* body) {
    std::vector<Handle<GameObject>> out{Handle<GameObject>(c->gameObject())};
    if (body && body->gameObject() != c->gameObject()) out.emplace_back(body->gameObject());
    return out;
  };
  const auto moverSide = receivers(mover, moverBody);
  const auto otherSide = receivers(other, otherBody);
  const Handle<Collider> moverH(mover), otherH(other);

  if (trigger) {
    for (auto& g : moverSide) {
      DeliverTo(g.Get(), [&](MonoBehaviour& m) {
        if (Collider* o = otherH.Get()) SafeCall("OnTriggerEnter", [&] { m.OnTriggerEnter(o); });
      });
    }
    for (auto& g : otherSide) {
      DeliverTo(g.Get(), [&](MonoBehaviour& m) {
        if (Collider* o = moverH.Get()) SafeCall("OnTriggerEnter", [&] { m.OnTriggerEnter(o); });
      });
    }
    return;
  }

  // A body driven by its velocity knows it exactly; one moved by code has it measured.
  auto motion = [](const Rigidbody* b) {
    if (!b) return Vector3::zero();
    if (!b->isKinematic && b->velocity().sqrMagnitude() > 0) return b->velocity();
    return b->measuredVelocity();
  };
  const Vector3 moverVel = motion(moverBody);
  const Vector3 otherVel = motion(otherBody);
  auto make = [&](Collider* self, Collider* them, const Vector3& normal, const Vector3& relative) {
    Collision c;
    c.collider = them;
    c.gameObject = them->gameObject();
    c.transform = them->transform();
    c.rigidbody = them->attachedRigidbody();
    c.relativeVelocity = relative;
    c.contacts.push_back({t.point, normal, self, them, t.separation});
    return c;
  };
  const Collision forMover = make(mover, other, t.normal, moverVel - otherVel);
  const Collision forOther = make(other, mover, -t.normal, otherVel - moverVel);
  for (auto& g : moverSide) {
    DeliverTo(g.Get(), [&](MonoBehaviour& m) {
      if (otherH.Get()) SafeCall("OnCollisionEnter", [&] { m.OnCollisionEnter(forMover); });
    });
  }
  for (auto& g : otherSide) {
    DeliverTo(g.Get(), [&](MonoBehaviour& m) {
      if (moverH.Get()) SafeCall("OnCollisionEnter", [&] { m.OnCollisionEnter(forOther); });
    });
  }
}

}  // namespace engine
