#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A path over the navmesh as its corners (start first, end last).
struct NavMeshPath final {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() { corners.clear(), status = NavMeshPathStatus::PathInvalid; }
  // Sum of the corner-to-corner distances.
  [[nodiscard]] float Length() const;
};

struct NavMeshHit final {
  Vector3 position;
  Vector3 normal;
  float distance = 0;
  bool hit = false;
};

}  // namespace engine
