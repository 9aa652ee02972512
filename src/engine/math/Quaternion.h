#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Rotation quaternion, left-handed, angles in degrees. Euler angles apply Z, then X, then Y
// (q = Y * X * Z), so yaw is y, pitch is x (positive looks down) and roll is z.
struct Quaternion final {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr float kEpsilon = 0.000001f;

  // Identity.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  [[nodiscard]] static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // 0..3 are x, y, z, w; anything else is a programmer error.
  [[nodiscard]] float operator[](int i) const;
  [[nodiscard]] float& operator[](int i);

  // Rotation about z by zDeg, then about x by xDeg, then about y by yDeg.
  [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  [[nodiscard]] static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Inverse of Euler, each angle wrapped to [0, 360). At x = +-90 (gimbal lock) z is 0 and the
  // whole turn about the vertical goes into y.
  [[nodiscard]] Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }

  // Rotation of angleDeg about axis (need not be unit); identity for a zero axis.
  [[nodiscard]] static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // angleDeg in [0, 360]; axis (1, 0, 0) for the identity.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible
  // (right = Cross(up, forward)). Identity for a zero forward; when up is parallel to forward the
  // shortest turn from +z to forward is used.
  [[nodiscard]] static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  void SetLookRotation(const Vector3& forward, const Vector3& up = Vector3::up()) {
    *this = LookRotation(forward, up);
  }
  // The rotation whose columns are the given orthonormal, right-handed-by-Cross basis:
  // q * right() == right, q * up() == up, q * forward() == forward.
  [[nodiscard]] static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);
  // Shortest rotation turning the direction from into to.
  [[nodiscard]] static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }

  [[nodiscard]] static Quaternion Inverse(const Quaternion& q);
  [[nodiscard]] static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, [0, 180].
  [[nodiscard]] static float Angle(const Quaternion& a, const Quaternion& b);
  // Normalised linear interpolation along the shorter arc; t clamped.
  [[nodiscard]] static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  [[nodiscard]] static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Spherical interpolation along the shorter arc; t clamped.
  [[nodiscard]] static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  [[nodiscard]] static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta (a negative delta turns away).
  [[nodiscard]] static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                                float maxDegreesDelta);
  // Unit quaternion; identity when q is (near) zero.
  [[nodiscard]] static Quaternion Normalize(const Quaternion& q);
  void Normalize() { *this = Normalize(*this); }
  [[nodiscard]] Quaternion normalized() const { return Normalize(*this); }

  void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }
};

// Applies b first, then a.
[[nodiscard]] constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates the vector.
[[nodiscard]] Vector3 operator*(const Quaternion& q, const Vector3& v);
inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }
// The same rotation within float noise (dot > 1 - 1e-6). q and -q compare unequal, as in the engine.
[[nodiscard]] constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
[[nodiscard]] constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
