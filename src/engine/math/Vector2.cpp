/*
 * Implements 2D vector indexing, normalising, interpolation, stepping, angles, reflection and
 * damping, with angles in degrees. SmoothDamp borrows the Vector3 version and carries its velocity
 * through the caller's variable.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cassert>

namespace engine {

float Vector2::operator[](int i) const {
  assert(i >= 0 && i < 2);
  return i == 0 ? x : y;
}

float& Vector2::operator[](int i) {
  assert(i >= 0 && i < 2);
  return i == 0 ? x : y;
}

Vector2 Vector2::normalized() const {
  const float mag = magnitude();
  return mag > kEpsilon ? *this / mag : zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 to = target - current;
  const float sqDist = to.sqrMagnitude();
  // The zero test prevents a division by zero below. A negative delta must not be squared as a
  // reach; it moves current away from target instead.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the cosine of parallel vectors past 1, where acos gives NaN.
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The sign is that of the 2D cross product: from (1, 0) to (0, 1) gives +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  const float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
  // Expects a unit normal: (1, -1) against (0, 1) becomes (1, 1).
  return -2.0f * Dot(normal, direction) * normal + direction;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The 3D spring with z = 0 is the same spring.
  Vector3 velocity(currentVelocity);
  const Vector3 out =
      Vector3::SmoothDamp(Vector3(current), Vector3(target), velocity, smoothTime, maxSpeed, deltaTime);
  // The caller must pass this velocity back on the next step for the motion to stay smooth.
  currentVelocity = {velocity.x, velocity.y};
  return {out.x, out.y};
}

}  // namespace engine
