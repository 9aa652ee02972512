#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {
namespace {

float Horizontal(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->Remove(this);
}

void NavMeshAgent::OnEnable() {
  NavMeshWorld& w = NavMeshWorld::Get();
  w.Add(this);
  Place(w);
}

void NavMeshAgent::OnDisable() {
  if (world_) world_->Remove(this);
  // A disabled agent forgets its path and its place, as the engine this mirrors does.
  placed_ = false;
  polyRef_ = 0;
  hasDestination_ = pathPending_ = hasPath_ = false;
  path_.ClearCorners();
  velocity_ = Vector3::zero();
  remaining_ = 0;
}

bool NavMeshAgent::Place(NavMeshWorld& world) {
  return PlaceAt(world, transform()->position() - Vector3(0, baseOffset, 0), world.placementExtents);
}

bool NavMeshAgent::PlaceAt(NavMeshWorld& world, const Vector3& p, const Vector3& extents) {
  meshGeneration_ = world.generation();
  uint32_t ref = 0;
  Vector3 nearest;
  if (!world.FindNearest(p, extents, ref, nearest)) {
    placed_ = false;
    polyRef_ = 0;
    return false;
  }
  placed_ = true;
  polyRef_ = ref;
  position_ = nearest;
  WriteTransform();
  return true;
}

bool NavMeshAgent::EnsurePlaced(NavMeshWorld& world) {
  if (placed_ && meshGeneration_ == world.generation()) return true;
  return Place(world);
}

void NavMeshAgent::WriteTransform() {
  if (!updatePosition) return;
  const Vector3 p = position_ + Vector3(0, baseOffset, 0);
  // Untouched while standing still, so colliders on the agent are not re-synced for nothing.
  if (transform()->position() != p) transform()->SetPosition(p);
  lastWritten_ = transform()->position();
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  NavMeshWorld* w = world_;
  if (!isActiveAndEnabled() || !w || !EnsurePlaced(*w)) {
    Log::Error("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
  }
  uint32_t ref = 0;
  Vector3 mapped;
  if (!w->FindNearest(target, w->destinationExtents, ref, mapped)) return false;
  destination_ = target;
  hasDestination_ = true;
  pathPending_ = true;
  return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!world_) return false;
  ResetPath();
  velocity_ = Vector3::zero();
  // As far from the mesh as a destination may be: the game warps to points at height 0.
  return PlaceAt(*world_, position, world_->destinationExtents);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = pathPending_ = hasPath_ = false;
  path_.ClearCorners();
  remaining_ = 0;
  destination_ = placed_ ? position_ : transform()->position();
}

void NavMeshAgent::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("speed", speed);
  r.Field("acceleration", acceleration);
  r.Field("angularSpeed", angularSpeed);
  r.Field("stoppingDistance", stoppingDistance);
  r.Field("autoBraking", autoBraking);
  r.Field("isStopped", isStopped);
  r.Field("updatePosition", updatePosition);
  r.Field("updateRotation", updateRotation);
  r.Field("radius", radius);
  r.Field("height", height);
  r.Field("baseOffset", baseOffset);
}

void NavMeshAgent::Step(NavMeshWorld& world, float dt) {
  if (!EnsurePlaced(world)) return;
  // The game moved the object itself: stand where it was put and plan again from there.
  if (updatePosition && (transform()->position() - lastWritten_).sqrMagnitude() > 1e-6f) {
    if (!Place(world)) return;
    if (hasDestination_) pathPending_ = true;
  }
  if (pathPending_) Plan(world);
  Steer(world, dt);
}

void NavMeshAgent::Plan(NavMeshWorld& world) {
  pathPending_ = false;
  corner_ = 1;
  if (!world.PathFrom(polyRef_, position_, destination_, path_)) {
    hasPath_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    remaining_ = Mathf::Infinity;
    return;
  }
  hasPath_ = true;
  pathStatus_ = path_.status;
  remaining_ = Remaining();
}

float NavMeshAgent::Remaining() const {
  const auto& c = path_.corners;
  if (!hasPath_ || c.empty()) return hasPath_ ? 0 : remaining_;
  if (corner_ >= c.size()) return 0;
  // Across the ground to the next corner: corner heights come from the coarse polygons and would
  // otherwise leave a few centimetres that never run out.
  float sum = Horizontal(position_, c[corner_]);
  for (size_t i = corner_ + 1; i < c.size(); ++i) sum += Vector3::Distance(c[i - 1], c[i]);
  return sum;
}

void NavMeshAgent::Steer(NavMeshWorld& world, float dt) {
  const auto& c = path_.corners;
  Vector3 desired = Vector3::zero();
  const bool moving = hasPath_ && !isStopped && corner_ < c.size();
  if (moving) {
    // Corners count as passed once within one step of them.
    const float reach = std::max(0.05f, velocity_.magnitude() * dt);
    while (corner_ + 1 < c.size() && Horizontal(position_, c[corner_]) <= reach) ++corner_;
    remaining_ = Remaining();
    if (remaining_ > stoppingDistance + 1e-3f) {
      Vector3 dir = c[corner_] - position_;
      dir.y = 0;
      const float len = dir.magnitude();
      if (len > 1e-5f) {
        float want = std::max(0.0f, speed);
        if (autoBraking && corner_ + 1 == c.size()) {
          // Slow down so the agent can stop at the stopping distance.
          const float left = std::max(0.0f, remaining_ - stoppingDistance);
          want = std::min(want, std::sqrt(2 * std::max(acceleration, 1e-3f) * left));
        }
        desired = dir / len * want;
      }
    }
  }
  velocity_ = Vector3::MoveTowards(velocity_, desired, std::max(0.0f, acceleration) * dt);
  Vector3 step = velocity_ * dt;
  if (moving && corner_ + 1 == c.size()) {
    // Never overshoot the end of the path.
    const float left = Horizontal(position_, c.back());
    const float len = step.magnitude();
    if (len > left) step = len > 0 ? step * (left / len) : step;
  }
  if (step.sqrMagnitude() > 0) {
    Vector3 moved;
    if (world.MoveAlongSurface(polyRef_, position_, position_ + step, moved)) position_ = moved;
    float h = 0;
    if (world.PolyHeight(polyRef_, position_, h)) position_.y = h;
  }
  if (hasPath_) remaining_ = Remaining();
  WriteTransform();

  Vector3 flat(velocity_.x, 0, velocity_.z);
  if (updateRotation && flat.sqrMagnitude() > 1e-4f) {
    const Quaternion want = Quaternion::LookRotation(flat);
    transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
  }
}

}  // namespace engine
