/*
 * Builds, converts and interpolates rotations stored as quaternions, with angles in degrees at the
 * interface. Euler multiplies three single-axis quaternions, and eulerAngles undoes this through
 * elements of the rotation matrix. LookRotation builds an orthonormal basis for FromBasis, or uses
 * FromToRotation when up gives no roll. RotateTowards turns the result of Angle into a fraction
 * for SlerpUnclamped, which hands nearly equal rotations to LerpUnclamped. Normalize is the shared
 * last step of several paths and replaces a vanishing quaternion with the identity.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Half-angle quaternion about a principal axis.
Quaternion AboutAxis(int axis, double degrees) {
  // Dividing by 360 instead of 180 converts to radians and halves in one step: 90 degrees gives
  // pi/4, so s and c are both about 0.7071.
  const double half = degrees * (3.14159265358979323846 / 360.0);
  const auto s = static_cast<float>(std::sin(half));
  const auto c = static_cast<float>(std::cos(half));
  if (axis == 0) return {s, 0.0f, 0.0f, c};
  if (axis == 1) return {0.0f, s, 0.0f, c};
  return {0.0f, 0.0f, s, c};
}

float Wrap360(double degrees) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  auto f = static_cast<float>(d);
  // A tiny negative angle wraps to 360 - epsilon, which rounds to 360 in float.
  if (f >= 360.0f) f = 0.0f;
  return f;
}

}  // namespace

float Quaternion::operator[](int i) const {
  // With asserts compiled out, an index other than 0, 1 or 2 reaches w.
  assert(i >= 0 && i < 4);
  return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

float& Quaternion::operator[](int i) {
  assert(i >= 0 && i < 4);
  return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

// Expects a unit q, as nothing here divides by its length. For 90 degrees about y and v = (0, 0,
// 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross product adds (0, 0, -1), giving
// (1, 0, 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
  // v' = v + w t + q.xyz x t, with t = 2 q.xyz x v.
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AboutAxis(1, yDeg) * AboutAxis(0, xDeg) * AboutAxis(2, zDeg);
}

Vector3 Quaternion::eulerAngles() const {
  // The matrix formulas below hold only for a unit quaternion, so a normalised copy in double is
  // used and the object stays unchanged.
  double qx = x, qy = y, qz = z, qw = w;
  const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n < 1e-20) return Vector3::zero();
  qx /= n, qy /= n, qz /= n, qw /= n;
  // Elements (row, col) of the rotation matrix R = Ry * Rx * Rz that are needed.
  const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double r01 = 2.0 * (qx * qy - qw * qz);
  const double r02 = 2.0 * (qx * qz + qw * qy);
  const double r10 = 2.0 * (qx * qy + qw * qz);
  const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double r12 = 2.0 * (qy * qz - qw * qx);
  const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  const double sinX = -r12;  // R12 = -sin(x)
  double ex, ey, ez;
  // The limit is at about 89.94 degrees. Beyond it r02, r22, r10 and r11, which all carry a factor
  // cos(x), are too close to zero to give reliable angles.
  if (sinX > 0.9999995) {
    // Looking straight down: only y - z is defined; keep it all in y.
    ex = 90.0;
    // Here r01 and r00 are the sine and cosine of y - z, so Euler(90, 50, 20) reads back as about
    // (90, 30, 0).
    ey = std::atan2(r01, r00) * kRad2Deg;
    ez = 0.0;
  } else if (sinX < -0.9999995) {
    ex = -90.0;
    // At -90 the sum y + z remains and r01 is minus its sine, hence the sign. Euler(-90, 50, 20)
    // reads back as about (270, 70, 0), x being wrapped too.
    ey = std::atan2(-r01, r00) * kRad2Deg;
    ez = 0.0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(r02, r22) * kRad2Deg;
    ez = std::atan2(r10, r11) * kRad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  const float mag = axis.magnitude();
  if (mag < Vector3::kEpsilon) return identity();
  const Vector3 a = axis / mag;
  const double half = static_cast<double>(angleDeg) * (3.14159265358979323846 / 360.0);
  const auto s = static_cast<float>(std::sin(half));
  return {a.x * s, a.y * s, a.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  // Rounding can leave w slightly beyond 1, where acos would return NaN.
  const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angleDeg = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
  // The sine of the half angle, which is also the length of (x, y, z); dividing by it makes the
  // axis unit.
  const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
  if (s < 1e-6f) {
    axis = Vector3::right();
  } else {
    axis = Vector3(q.x / s, q.y / s, q.z / s);
  }
}

Quaternion Quaternion::FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  // Columns r, u, f; element (row, col).
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes the root for a component that is not small, so the divisor s, four times
  // that component, stays well away from zero. A half turn about x has trace -1 and m00 = 1: s is
  // 4, x is 1 and w is 0.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  const float rMag = r.magnitude();
  if (rMag < 1e-6f) return FromToRotation(Vector3::forward(), f);  // up gives no roll reference
  r = r / rMag;
  // Needs no normalising, since f and r are already unit length and perpendicular.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Half turn about any axis perpendicular to from.
    Vector3 axis = Vector3::Cross(a, Vector3::right());
    // Reached when from lies along the x axis, where the first cross product vanishes.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
    axis.Normalize();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between them.
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

// Conjugate over squared length, so a quaternion that is not unit still inverts; near zero the
// division is skipped.
Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float n2 = Dot(q, q);
  if (n2 < 1e-30f) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  // The dot product is the cosine of half the angle, hence the doubling. Differences below roughly
  // 0.16 degrees come back as exactly 0, which RotateTowards relies on.
  return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation: flip b onto a's hemisphere for the shorter way.
  const float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Normalize({a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                    a.w + (s * b.w - a.w) * t});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  const Quaternion na = Normalize(a);
  Quaternion b = Normalize(bIn);
  float dot = Dot(na, b);
  if (dot < 0.0f) {
    dot = -dot;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  if (dot > 0.9995f) return LerpUnclamped(na, b, t);  // nearly equal: sin(theta) ~ 0
  const float theta = std::acos(Mathf::Min(dot, 1.0f));
  const float sinTheta = std::sin(theta);
  // theta is half the turn between the rotations. For a 90 degree turn at t = 0.5 it is 45 degrees
  // and both weights are about 0.541.
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize({na.x * wa + b.x * wb, na.y * wa + b.y * wb, na.z * wa + b.z * wb, na.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero below and lands exactly on the target.
  if (angle == 0.0f) return to;
  // Rotations 90 degrees apart with a delta of 30 give t = 1/3. The cap prevents overshoot, and a
  // negative t must pass through unclamped to turn away.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  // Squares are summed in double because a component such as 1e25 would overflow when squared in
  // float.
  const double n = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                             static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
  if (n < 1e-20) return identity();
  const auto inv = static_cast<float>(1.0 / n);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

}  // namespace engine
