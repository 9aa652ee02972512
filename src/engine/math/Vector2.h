/*
 * Provides a two-float value type whose short arithmetic is constexpr and inline, while indexing,
 * normalizing and the angle and stepping functions are only declared here. The static functions
 * take their operands by const reference and return a new value; changes in place go through
 * Normalize, Set, the mutable index and the compound operators. SmoothDamp also updates
 * currentVelocity through a mutable reference, so the caller must keep that variable between
 * calls.
 */
#pragma once

#include <cmath>

namespace engine {

// 2D vector with the game engine's semantics: approximate ==, degrees in Angle, t clamped in Lerp.
struct Vector2 final {
  float x = 0.0f;
  float y = 0.0f;

  // Static constants take no room in the object, which holds just its two floats.
  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  [[nodiscard]] static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  [[nodiscard]] static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  [[nodiscard]] static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  [[nodiscard]] static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  // 0 is x, 1 is y; anything else is a programmer error.
  [[nodiscard]] float operator[](int i) const;
  // Returns a reference into the object, so v[1] = 2 writes y; the reference must not outlive the
  // vector.
  [[nodiscard]] float& operator[](int i);

  [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, so compare it with a squared limit: (3, 4) gives 25, to be tested
  // against 5 * 5.
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Unit vector, or zero when the vector is too short to have a direction.
  [[nodiscard]] Vector2 normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY) { x = newX, y = newY; }

  // Positive when the vectors are less than 90 degrees apart, zero when perpendicular, negative
  // beyond that; it scales with both lengths.
  [[nodiscard]] static constexpr float Dot(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
  }
  [[nodiscard]] static float Distance(const Vector2& a, const Vector2& b);
  [[nodiscard]] static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  // t is used as given, so values outside [0, 1] extrapolate: from (0, 0) to (10, 0), t = 1.5
  // gives (15, 0).
  [[nodiscard]] static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  [[nodiscard]] static Vector2 MoveTowards(const Vector2& current, const Vector2& target,
                                           float maxDistanceDelta);
  // Unsigned angle in degrees, [0, 180].
  [[nodiscard]] static float Angle(const Vector2& from, const Vector2& to);
  // Signed angle in degrees, positive counter-clockwise.
  [[nodiscard]] static float SignedAngle(const Vector2& from, const Vector2& to);
  [[nodiscard]] static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  // Each axis is chosen on its own, so the result can equal neither input: (1, 5) and (3, 2) give
  // (1, 2). A comparison with NaN is false and picks b's component.
  [[nodiscard]] static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  [[nodiscard]] static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  [[nodiscard]] static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  // Rotated 90 degrees counter-clockwise.
  [[nodiscard]] static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  [[nodiscard]] static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
  // deltaTime is explicit: this library has no clock.
  [[nodiscard]] static Vector2 SmoothDamp(const Vector2& current, const Vector2& target,
                                          Vector2& currentVelocity, float smoothTime, float maxSpeed,
                                          float deltaTime);

  // The comma operator runs the updates left to right and yields *this last, which keeps the body
  // a single return.
  constexpr Vector2& operator+=(const Vector2& o) { return x += o.x, y += o.y, *this; }
  constexpr Vector2& operator-=(const Vector2& o) { return x -= o.x, y -= o.y, *this; }
  constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
  // s is passed by value, so v /= v.x divides both components by the original x.
  constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }
};

[[nodiscard]] constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
  return {a.x + b.x, a.y + b.y};
}
[[nodiscard]] constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
  return {a.x - b.x, a.y - b.y};
}
[[nodiscard]] constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
[[nodiscard]] constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
[[nodiscard]] constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
// Component-wise, as the engine's Vector2 * Vector2.
[[nodiscard]] constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
  return {a.x * b.x, a.y * b.y};
}
[[nodiscard]] constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
[[nodiscard]] constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
  // A zero component in b affects only its own axis, giving infinity or NaN there at run time.
  return {a.x / b.x, a.y / b.y};
}
// Approximately equal: squared distance below 1e-10.
[[nodiscard]] constexpr bool operator==(const Vector2& a, const Vector2& b) {
  // The tolerance is absolute, whatever the size of the vectors, and equality is not transitive: a
  // == b and b == c do not imply a == c.
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < 1e-10f;
}
[[nodiscard]] constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
