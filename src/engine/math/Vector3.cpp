/*
 * Implements the longer Vector3 operations: stepping, interpolating, projecting, measuring angles
 * and smoothing. Lerp and Slerp clamp t and hand over to their unclamped forms, and the two
 * rotating functions split a vector into length and unit direction, then turn the direction with
 * the file-local helpers. Lengths near zero are tested before a division, because such vectors
 * have no usable direction. The functions hold no state; SmoothDamp carries its velocity in the
 * caller's variable.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

#include <cassert>

namespace engine {

namespace {

// Unit axis perpendicular to the unit vector d.
Vector3 AnyPerpendicular(const Vector3& d) {
  // Crossing with right gives (0, d.z, -d.y), which vanishes when d lies along x. In that case up
  // is far from parallel to d and gives a usable axis: d = (1, 0, 0) yields (0, 0, 1).
  Vector3 axis = Vector3::Cross(d, Vector3::right());
  if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(d, Vector3::up());
  return axis.normalized();
}

// Rodrigues' rotation of v about the unit axis k, for v perpendicular to k.
Vector3 RotatePerpendicular(const Vector3& v, const Vector3& k, float radians) {
  // The general formula has a third term along k scaled by Dot(k, v); it is zero here, so a v that
  // is not perpendicular to k would come out wrong.
  return v * std::cos(radians) + Vector3::Cross(k, v) * std::sin(radians);
}

}  // namespace

float Vector3::operator[](int i) const {
  // The assert vanishes when NDEBUG is defined; a bad index then falls through to z.
  assert(i >= 0 && i < 3);
  return i == 0 ? x : (i == 1 ? y : z);
}

float& Vector3::operator[](int i) {
  assert(i >= 0 && i < 3);
  return i == 0 ? x : (i == 1 ? y : z);
}

Vector3 Vector3::normalized() const {
  const float mag = magnitude();
  // The test also fails for a NaN magnitude, so that case gives zero as well.
  return mag > kEpsilon ? *this / mag : zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 to = target - current;
  const float sqDist = to.sqrMagnitude();
  // The sign test matters because squaring hides it: a delta of -3 would otherwise count as
  // arrival within 3 units. Negative deltas move away from target instead. The zero test prevents
  // 0 / 0 below, and returning target itself makes arrival exact.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Only the sign of the dot product is used, so axis need not have unit length.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sq = Dot(onNormal, onNormal);
  if (sq < Mathf::Epsilon) return zero();
  // Dividing by the squared length lets onNormal have any length: v = (3, 4, 0) on (2, 0, 0) gives
  // 6 / 4 = 1.5, hence (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float sq = Dot(planeNormal, planeNormal);
  // Without a usable normal there is nothing to remove, so v comes back unchanged, matching the
  // zero that Project returns.
  if (sq < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sq = v.sqrMagnitude();
  // Comparing squares leaves the square root to vectors that are really shortened: (6, 8, 0) with
  // limit 5 becomes (3, 4, 0).
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float la = a.magnitude(), lb = b.magnitude();
  if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
  const float length = la + (lb - la) * t;
  const Vector3 da = a / la, db = b / lb;
  const float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
  // Nearly parallel directions have a cross product too small for a reliable axis; over so small
  // an angle a normalized lerp is close to the arc.
  if (dot > 1.0f - 1e-6f) return LerpUnclamped(da, db, t).normalized() * length;
  const float angle = std::acos(dot);
  Vector3 axis = Cross(da, db);
  // Opposite directions: every great circle is shortest, pick one.
  axis = axis.sqrMagnitude() < 1e-12f ? AnyPerpendicular(da) : axis.normalized();
  // For a = (2, 0, 0), b = (0, 4, 0), t = 0.5, the length is 3 and the turn 45 degrees about z,
  // giving about (2.12, 2.12, 0).
  return RotatePerpendicular(da, axis, angle * t) * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float lc = current.magnitude(), lt = target.magnitude();
  if (lc < kEpsilon || lt < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
  const Vector3 dc = current / lc, dt = target / lt;
  // Length and direction advance independently, so one can reach its goal before the other.
  const float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
  const float angle = std::acos(Mathf::Clamp(Dot(dc, dt), -1.0f, 1.0f));
  // Landing on dt prevents turning past the target; equal directions also end here for a
  // non-negative step, before an axis is needed.
  if (angle <= maxRadiansDelta) return dt * length;
  Vector3 axis = Cross(dc, dt);
  axis = axis.sqrMagnitude() < 1e-12f ? AnyPerpendicular(dc) : axis.normalized();
  return RotatePerpendicular(dc, axis, maxRadiansDelta) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 const& targetIn, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;  // a paused frame moves nothing (and must not divide by 0)
  // The floor keeps the division for omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Rational approximation of exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - targetIn;
  const float maxChange = maxSpeed * smoothTime;
  const float sq = change.sqrMagnitude();
  // Limiting the gap limits the speed; the spring then chases the nearer point computed next,
  // while the overshoot test still uses targetIn.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  const Vector3 target = current - change;
  // Must read the old velocity before the next line replaces it; output needs this same temp.
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Never overshoot the goal.
  if (Dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    // Clearing the velocity makes the next call start from rest instead of carrying on past the
    // goal.
    currentVelocity = zero();
  }
  return output;
}

}  // namespace engine
