#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

// The axis-aligned box around a box transformed by `m` (affine).
[[nodiscard]] Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace engine
