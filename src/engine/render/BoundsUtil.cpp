#include "engine/render/BoundsUtil.h"

#include <cmath>

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  // Centre moves with the matrix; each extent axis spreads by the absolute matrix columns.
  const Vector3 c = m.MultiplyPoint3x4(local.center);
  const Vector3 e = local.extents;
  Vector3 ext;
  for (int row = 0; row < 3; ++row) {
    ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
  }
  Bounds b;
  b.center = c;
  b.extents = ext;
  return b;
}

}  // namespace engine
