#pragma once

#include "engine/math/Vector2.h"

#include <cmath>

namespace engine {

// 3D vector, left-handed: +x right, +y up, +z forward. Approximate ==, degrees in angles.
struct Vector3 final {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // z = 0.
  explicit constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
  // Drops z.
  explicit constexpr operator Vector2() const { return {x, y}; }
  [[nodiscard]] static constexpr Vector2 ToVector2(const Vector3& v) { return {v.x, v.y}; }

  [[nodiscard]] static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  [[nodiscard]] static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  [[nodiscard]] static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  [[nodiscard]] static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  [[nodiscard]] static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  [[nodiscard]] static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }

  // 0 is x, 1 is y, 2 is z; anything else is a programmer error.
  [[nodiscard]] float operator[](int i) const;
  [[nodiscard]] float& operator[](int i);

  [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector, or zero when the vector is too short to have a direction.
  [[nodiscard]] Vector3 normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY, float newZ) { x = newX, y = newY, z = newZ; }

  [[nodiscard]] static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  [[nodiscard]] static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] static float Magnitude(const Vector3& v) { return v.magnitude(); }
  [[nodiscard]] static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  [[nodiscard]] static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
  [[nodiscard]] static float Distance(const Vector3& a, const Vector3& b);
  [[nodiscard]] static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  [[nodiscard]] static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  [[nodiscard]] static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                                           float maxDistanceDelta);
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
  [[nodiscard]] static float Angle(const Vector3& from, const Vector3& to);
  // Angle() signed so that Quaternion::AngleAxis(angle, axis) turns from towards to:
  // SignedAngle(forward, right, up) == 90.
  [[nodiscard]] static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Projection of v on the line of onNormal (zero when onNormal is zero).
  [[nodiscard]] static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  [[nodiscard]] static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  [[nodiscard]] static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    const float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
  }
  [[nodiscard]] static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  [[nodiscard]] static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  [[nodiscard]] static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  [[nodiscard]] static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // Treats a and b as directions: the direction turns at constant angular speed and the length
  // is interpolated linearly; t clamped.
  [[nodiscard]] static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  [[nodiscard]] static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Turns current towards target by at most maxRadiansDelta (radians, as the engine's API) and
  // changes its length by at most maxMagnitudeDelta.
  [[nodiscard]] static Vector3 RotateTowards(const Vector3& current, const Vector3& target,
                                             float maxRadiansDelta, float maxMagnitudeDelta);
  // deltaTime is explicit: this library has no clock.
  [[nodiscard]] static Vector3 SmoothDamp(const Vector3& current, const Vector3& target,
                                          Vector3& currentVelocity, float smoothTime, float maxSpeed,
                                          float deltaTime);

  constexpr Vector3& operator+=(const Vector3& o) { return x += o.x, y += o.y, z += o.z, *this; }
  constexpr Vector3& operator-=(const Vector3& o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
  constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
};

[[nodiscard]] constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
[[nodiscard]] constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
[[nodiscard]] constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
[[nodiscard]] constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
[[nodiscard]] constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
[[nodiscard]] constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Approximately equal: squared distance below 1e-10.
[[nodiscard]] constexpr bool operator==(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < 1e-10f;
}
[[nodiscard]] constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

}  // namespace engine
