/*
 * Gives the math tests readable failure output and tolerant comparisons. The stream operators
 * print vectors and quaternions, and the comparison helpers return a GoogleTest assertion result,
 * so EXPECT_TRUE reports both operands instead of a bare "false". Tolerances are absolute, so a
 * caller working with large values has to widen them.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// The operators sit in the namespace of the types they print, because GoogleTest finds them there
// by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace mathtest {

inline testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
  // Each axis is checked by itself, not the distance between the points. A NaN component makes its
  // comparison false and so fails the match.
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                     << b.y << ", " << b.z << ") tolerance " << tol;
}

inline testing::AssertionResult Near(const engine::Vector2& a, const engine::Vector2& b, float tol = 1e-4f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// Same rotation (q and -q alike), within tolDeg degrees.
inline testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                             float tolDeg = 0.01f) {
  const float angle = engine::Quaternion::Angle(a, b);
  if (angle <= tolDeg) return testing::AssertionSuccess();
  return testing::AssertionFailure() << a << " vs " << b << " differ by " << angle << " degrees";
}

// Angles compared on the circle: 359.9999 is near 0.
inline testing::AssertionResult NearAngles(const engine::Vector3& a, const engine::Vector3& b,
                                           float tol = 1e-3f) {
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(std::fabs(a[i] - b[i]), 360.0f);
    // Differences above 180 are measured the other way round the circle: 359.9999 against 0 gives
    // 360 - 359.9999 = 0.0001.
    if (d > 180.0f) d = 360.0f - d;
    if (d > tol) return testing::AssertionFailure() << a << " vs " << b;
  }
  return testing::AssertionSuccess();
}

}  // namespace mathtest
