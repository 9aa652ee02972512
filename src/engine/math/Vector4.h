/*
 * Provides a four-float value type that treats w as an ordinary fourth component in lengths, dot
 * products, interpolation and comparison. Conversions to and from the smaller vectors are
 * explicit, so a component is not dropped or filled in unnoticed. Small operations are constexpr
 * and inline, while indexing, normalizing, distance, clamped interpolation and stepping are only
 * declared here. Functions return new values, except for the mutable index, Normalize, Set and the
 * compound operators, which work on the object itself.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace engine {

// 4D vector (homogeneous points, shader parameters). Approximate ==.
struct Vector4 final {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // Vectors no longer than this normalize to zero.
  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Leaves w at 0, which in homogeneous coordinates means a direction that translation does not
  // move; pass w = 1 for a point.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  explicit constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Do the
  // perspective divide first where one is needed.
  explicit constexpr operator Vector3() const { return {x, y, z}; }
  explicit constexpr operator Vector2() const { return {x, y}; }
  [[nodiscard]] constexpr Vector3 xyz() const { return {x, y, z}; }

  [[nodiscard]] static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  [[nodiscard]] static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  // 0..3 are x, y, z, w; anything else is a programmer error.
  [[nodiscard]] float operator[](int i) const;
  // The reference points into this object, so writing through it changes the component and it must
  // not outlive the vector.
  [[nodiscard]] float& operator[](int i);

  [[nodiscard]] float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Includes w, so a point stored with w = 1 measures longer than its x, y, z part.
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Divides w along with the rest: (0, 0, 3, 4) becomes (0, 0, 0.6, 0.8).
  [[nodiscard]] Vector4 normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }

  [[nodiscard]] static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  [[nodiscard]] static float Distance(const Vector4& a, const Vector4& b);
  [[nodiscard]] static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  // t is not limited, so values below 0 or above 1 extrapolate beyond a or b.
  [[nodiscard]] static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  [[nodiscard]] static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                                           float maxDistanceDelta);
  [[nodiscard]] static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Picks per component, so the result may mix both inputs; a comparison with NaN is false and
  // takes b's value.
  [[nodiscard]] static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
  }
  [[nodiscard]] static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
  }

  constexpr Vector4& operator+=(const Vector4& o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
  constexpr Vector4& operator-=(const Vector4& o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
  constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
  // s is a copy, so dividing a vector by one of its own components uses the original value
  // throughout.
  constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }
};

[[nodiscard]] constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
[[nodiscard]] constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
[[nodiscard]] constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
[[nodiscard]] constexpr Vector4 operator*(const Vector4& a, float s) {
  return {a.x * s, a.y * s, a.z * s, a.w * s};
}
[[nodiscard]] constexpr Vector4 operator*(float s, const Vector4& a) {
  return {a.x * s, a.y * s, a.z * s, a.w * s};
}
// There is no zero check: dividing by 0 at run time gives infinities or NaN.
[[nodiscard]] constexpr Vector4 operator/(const Vector4& a, float s) {
  return {a.x / s, a.y / s, a.z / s, a.w / s};
}
// Approximately equal: squared distance below 1e-10.
[[nodiscard]] constexpr bool operator==(const Vector4& a, const Vector4& b) {
  // A NaN component makes the comparison false, so such a vector is not even equal to itself.
  return (a - b).sqrMagnitude() < 1e-10f;
}
// Defined through ==, so the two share one tolerance and cannot disagree.
[[nodiscard]] constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
