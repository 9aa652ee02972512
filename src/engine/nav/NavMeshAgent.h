#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshWorld;

// Moves its object over the navmesh: one Detour path per destination, then kinematic steering
// along its corners (accelerate to `speed`, brake into the end, stop within `stoppingDistance`,
// turn at `angularSpeed`), kept on the mesh surface with its height snapped to the mesh. Agents
// move in NavMeshWorld's after-Update step; they do not avoid each other.
class NavMeshAgent final : public Behaviour {
 public:
  ~NavMeshAgent() override;

  void OnEnable() override;
  void OnDisable() override;

  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  bool isStopped = false;
  bool updatePosition = true;
  bool updateRotation = true;
  float radius = 0.5f;
  float height = 2.0f;
  // Height of the object's origin above the mesh surface.
  float baseOffset = 0.0f;

  // Asks for a path to `target`; it is planned at the agent's next step, so pathPending is true
  // until then. Returns false — and logs the engine's error when the agent is the cause — when
  // the agent is disabled or not on the mesh, or when no mesh lies near the target.
  bool SetDestination(const Vector3& target);
  [[nodiscard]] Vector3 destination() const { return destination_; }
  [[nodiscard]] bool pathPending() const { return pathPending_; }
  [[nodiscard]] bool hasPath() const { return hasPath_ && !pathPending_; }
  [[nodiscard]] NavMeshPathStatus pathStatus() const { return pathStatus_; }
  [[nodiscard]] const NavMeshPath& path() const { return path_; }
  // Distance left along the path; infinity while it is being planned or when it failed.
  [[nodiscard]] float remainingDistance() const { return pathPending_ ? Mathf::Infinity : remaining_; }
  [[nodiscard]] Vector3 velocity() const { return velocity_; }
  [[nodiscard]] bool isOnNavMesh() const { return placed_; }
  [[nodiscard]] Vector3 nextPosition() const { return position_; }

  // Moves the agent to the mesh point nearest `position` at once (searching as far as for a
  // destination), dropping its path.
  bool Warp(const Vector3& position);
  // Drops the path; the agent stops where it is.
  void ResetPath();

  void Reflect(Reflector& r) override;

  // Engine side (NavMeshWorld).
  void Step(NavMeshWorld& world, float dt);
  NavMeshWorld* world_ = nullptr;
  size_t worldIndex_ = 0;
  // Places the agent on the current mesh at its transform (after a mesh change).
  bool Place(NavMeshWorld& world);

 private:
  bool EnsurePlaced(NavMeshWorld& world);
  bool PlaceAt(NavMeshWorld& world, const Vector3& p, const Vector3& extents);
  void Plan(NavMeshWorld& world);
  void Steer(NavMeshWorld& world, float dt);
  [[nodiscard]] float Remaining() const;
  void WriteTransform();

  bool placed_ = false;
  uint32_t polyRef_ = 0;
  uint64_t meshGeneration_ = 0;
  Vector3 position_;
  Vector3 lastWritten_;
  Vector3 destination_;
  bool hasDestination_ = false;
  bool pathPending_ = false;
  bool hasPath_ = false;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
  NavMeshPath path_;
  size_t corner_ = 0;
  float remaining_ = 0;
  Vector3 velocity_;
};

}  // namespace engine
