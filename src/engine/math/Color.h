/*
 * Holds a four-float colour and its arithmetic, mostly constexpr, with the HSV, curve and indexing
 * work defined out of line. The operators do not clamp, so sums and scaled colours may leave [0,
 * 1]. They treat alpha as an ordinary fourth channel, whereas grayscale, maxColorComponent and the
 * curve conversions compute from r, g and b alone.
 */
#pragma once

#include "engine/math/Vector4.h"

namespace engine {

// Linear RGBA colour with components nominally in [0, 1] (HDR values above 1 are kept).
struct Color final {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // Alpha defaults to 0, so Color() equals clear() and is not opaque black.
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Opaque.
  constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
  // Both Vector4 conversions need a cast; x, y, z, w correspond to r, g, b, a in that order.
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  [[nodiscard]] static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // The engine's yellow is slightly orange: (1, 0.92, 0.016).
  [[nodiscard]] static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  [[nodiscard]] static constexpr Color grey() { return gray(); }
  [[nodiscard]] static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // 0..3 are r, g, b, a; anything else is a programmer error.
  [[nodiscard]] float operator[](int i) const;
  // The reference points into this colour, so it must not outlive it.
  [[nodiscard]] float& operator[](int i);

  // Clamps t before blending, so t = 2 gives the same result as t = 1.
  [[nodiscard]] static Color Lerp(const Color& a, const Color& b, float t);
  // A t outside [0, 1] extrapolates: a channel going from 0.25 to 0.5 reaches 0.75 at t = 2.
  [[nodiscard]] static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // H, S, V in [0, 1]; with hdr false the result is clamped to [0, 1].
  [[nodiscard]] static Color HSVToRGB(float h, float s, float v, bool hdr = true);
  // Sets all three outputs and ignores alpha. v is the largest channel, so it exceeds 1 for HDR
  // input; greys and black give h = s = 0.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

  // sRGB-encoded version of this linear colour (alpha unchanged), and the reverse.
  [[nodiscard]] Color gamma() const;
  [[nodiscard]] Color linear() const;
  // The weights sum to 1, so a grey keeps its value, while pure green gives 0.587. The stored
  // components are used without any curve conversion.
  [[nodiscard]] constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  [[nodiscard]] constexpr float maxColorComponent() const {
    return r > g ? (r > b ? r : b) : (g > b ? g : b);
  }

  // The comma operators run left to right and the last operand, *this, is what gets returned.
  constexpr Color& operator+=(const Color& o) { return r += o.r, g += o.g, b += o.b, a += o.a, *this; }
  constexpr Color& operator-=(const Color& o) { return r -= o.r, g -= o.g, b -= o.b, a -= o.a, *this; }
  // Alpha is scaled too: halving an opaque colour leaves it at alpha 0.5.
  constexpr Color& operator*=(float s) { return r *= s, g *= s, b *= s, a *= s, *this; }
  constexpr Color& operator*=(const Color& o) { return r *= o.r, g *= o.g, b *= o.b, a *= o.a, *this; }
  constexpr Color& operator/=(float s) { return r /= s, g /= s, b /= s, a /= s, *this; }
};

[[nodiscard]] constexpr Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
[[nodiscard]] constexpr Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise (tinting).
[[nodiscard]] constexpr Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
[[nodiscard]] constexpr Color operator*(const Color& x, float s) {
  return {x.r * s, x.g * s, x.b * s, x.a * s};
}
[[nodiscard]] constexpr Color operator*(float s, const Color& x) {
  return {x.r * s, x.g * s, x.b * s, x.a * s};
}
// Divides alpha as well, and s must be non-zero for a finite result.
[[nodiscard]] constexpr Color operator/(const Color& x, float s) {
  return {x.r / s, x.g / s, x.b / s, x.a / s};
}
// Approximately equal, as Vector4.
[[nodiscard]] constexpr bool operator==(const Color& x, const Color& y) {
  // Vector4's operator== decides how close counts as equal, so a change there also changes colour
  // comparison.
  return static_cast<Vector4>(x) == static_cast<Vector4>(y);
}
// Negating == means exactly one of the two operators holds for a given pair, even with NaN
// components.
[[nodiscard]] constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

}  // namespace engine
