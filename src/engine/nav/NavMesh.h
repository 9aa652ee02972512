#pragma once
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// Queries on the current engine's navmesh (NavMeshWorld).
class NavMesh final {
 public:
  // The nearest point of the mesh within maxDistance of `sourcePosition`.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance);
  // A path between the mesh points nearest `source` and `target`. Returns false (status
  // PathInvalid) when either end is off the mesh; a target that cannot be reached gives the path
  // to the nearest reachable point, status PathPartial.
  static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);
  // Walks the mesh surface from source towards target; true when an edge of the mesh stops it
  // (hit.position is where), false when target is reached.
  static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit);
};

}  // namespace engine
