/*
 * Implements the Vector4 functions that need an assert, a clamp or a square root, treating w like
 * the other three components throughout.
 */
#include "engine/math/Vector4.h"

#include "engine/math/Mathf.h"

#include <cassert>

namespace engine {

float Vector4::operator[](int i) const {
  assert(i >= 0 && i < 4);
  return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

float& Vector4::operator[](int i) {
  assert(i >= 0 && i < 4);
  return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

Vector4 Vector4::normalized() const {
  const float mag = magnitude();
  // Short vectors, and those with a NaN magnitude, become zero instead of being divided.
  return mag > kEpsilon ? *this / mag : zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  const Vector4 to = target - current;
  const float sqDist = to.sqrMagnitude();
  // A negative delta skips the arrival test, since its square would look positive, and moves away
  // from target.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

}  // namespace engine
