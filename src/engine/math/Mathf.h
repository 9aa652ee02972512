#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>

namespace engine {

// Scalar helpers with the game engine's float semantics (degrees in the API, t clamped in Lerp).
struct Mathf final {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // Smallest positive float (denormal), as the engine's Mathf.Epsilon on desktop.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  [[nodiscard]] static constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  [[nodiscard]] static constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
  }
  [[nodiscard]] static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  // Mixed argument types (Clamp(x, 0, 1) with a float x) resolve to float arithmetic.
  template <class A, class B, class C>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>&& std::is_arithmetic_v<C> &&
           !(std::same_as<A, B> && std::same_as<B, C> && (std::same_as<A, int> || std::same_as<A, float>)))
      [[nodiscard]] static constexpr auto Clamp(A v, B lo, C hi) {
    using T = Mixed<A, Mixed<B, C>>;
    return Clamp_(static_cast<T>(v), static_cast<T>(lo), static_cast<T>(hi));
  }

  [[nodiscard]] static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  [[nodiscard]] static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  [[nodiscard]] static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  // Interpolates angles in degrees along the shortest way round.
  [[nodiscard]] static float LerpAngle(float a, float b, float t);

  // Loops t into [0, length): Repeat(-1, 360) == 359.
  [[nodiscard]] static float Repeat(float t, float length);
  // Bounces t between 0 and length.
  [[nodiscard]] static float PingPong(float t, float length);
  // Shortest signed difference target - current in degrees, in (-180, 180].
  [[nodiscard]] static float DeltaAngle(float current, float target);
  [[nodiscard]] static float MoveTowards(float current, float target, float maxDelta);
  [[nodiscard]] static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Critically damped spring towards target. deltaTime is explicit: this library has no clock.
  [[nodiscard]] static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                                        float maxSpeed, float deltaTime);
  // Hermite interpolation between from and to, t clamped.
  [[nodiscard]] static float SmoothStep(float from, float to, float t);
  // True when a and b differ by less than a millionth of the larger (or a few denormals).
  [[nodiscard]] static bool Approximately(float a, float b);

  // 1 for zero and positive values, -1 for negative ones.
  [[nodiscard]] static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  [[nodiscard]] static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
  [[nodiscard]] static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  [[nodiscard]] static constexpr double Abs(double f) { return f < 0.0 ? -f : f; }

  [[nodiscard]] static constexpr float Min(float a, float b) { return a < b ? a : b; }
  [[nodiscard]] static constexpr int Min(int a, int b) { return a < b ? a : b; }
  [[nodiscard]] static constexpr float Max(float a, float b) { return a > b ? a : b; }
  [[nodiscard]] static constexpr int Max(int a, int b) { return a > b ? a : b; }
  template <class A, class B>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           !(std::same_as<A, B> && (std::same_as<A, int> || std::same_as<A, float>)))
      [[nodiscard]] static constexpr auto Min(A a, B b) {
    using T = Mixed<A, B>;
    return static_cast<T>(a) < static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
  }
  template <class A, class B>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           !(std::same_as<A, B> && (std::same_as<A, int> || std::same_as<A, float>)))
      [[nodiscard]] static constexpr auto Max(A a, B b) {
    using T = Mixed<A, B>;
    return static_cast<T>(a) > static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
  }
  // Of a list; 0 for an empty one.
  [[nodiscard]] static float Min(std::initializer_list<float> values) {
    return Min(std::span(values.begin(), values.size()));
  }
  [[nodiscard]] static float Max(std::initializer_list<float> values) {
    return Max(std::span(values.begin(), values.size()));
  }
  [[nodiscard]] static int Min(std::initializer_list<int> values) {
    return Min(std::span(values.begin(), values.size()));
  }
  [[nodiscard]] static int Max(std::initializer_list<int> values) {
    return Max(std::span(values.begin(), values.size()));
  }
  [[nodiscard]] static float Min(std::span<const float> values);
  [[nodiscard]] static float Max(std::span<const float> values);
  [[nodiscard]] static int Min(std::span<const int> values);
  [[nodiscard]] static int Max(std::span<const int> values);

  [[nodiscard]] static float Pow(float f, float p) { return std::pow(f, p); }
  [[nodiscard]] static float Sqrt(float f) { return std::sqrt(f); }
  [[nodiscard]] static float Exp(float p) { return std::exp(p); }
  [[nodiscard]] static float Log(float f) { return std::log(f); }
  [[nodiscard]] static float Log(float f, float base) { return std::log(f) / std::log(base); }
  [[nodiscard]] static float Log10(float f) { return std::log10(f); }
  // Trigonometry works in radians, as the engine's Mathf does.
  [[nodiscard]] static float Sin(float f) { return std::sin(f); }
  [[nodiscard]] static float Cos(float f) { return std::cos(f); }
  [[nodiscard]] static float Tan(float f) { return std::tan(f); }
  [[nodiscard]] static float Asin(float f) { return std::asin(f); }
  [[nodiscard]] static float Acos(float f) { return std::acos(f); }
  [[nodiscard]] static float Atan(float f) { return std::atan(f); }
  [[nodiscard]] static float Atan2(float y, float x) { return std::atan2(y, x); }

  [[nodiscard]] static float Floor(float f) { return std::floor(f); }
  [[nodiscard]] static float Ceil(float f) { return std::ceil(f); }
  // Halves go to the even neighbour: Round(2.5) == 2, Round(3.5) == 4.
  [[nodiscard]] static float Round(float f) { return std::nearbyint(f); }
  // Out-of-range and NaN inputs saturate instead of being undefined.
  [[nodiscard]] static int FloorToInt(float f) { return ToInt(std::floor(f)); }
  [[nodiscard]] static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
  [[nodiscard]] static int RoundToInt(float f) { return ToInt(std::nearbyint(f)); }

  [[nodiscard]] static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  [[nodiscard]] static int NextPowerOfTwo(int value);
  [[nodiscard]] static int ClosestPowerOfTwo(int value);
  // sRGB transfer curve.
  [[nodiscard]] static float GammaToLinearSpace(float value);
  [[nodiscard]] static float LinearToGammaSpace(float value);

  // Deterministic 2D gradient noise in [0, 1]; 0.5 at integer lattice points.
  [[nodiscard]] static float PerlinNoise(float x, float y);

 private:
  template <class A, class B>
  using Mixed = std::conditional_t<std::is_integral_v<A> && std::is_integral_v<B>, std::common_type_t<A, B>,
                                   std::common_type_t<A, B, float>>;
  template <class T>
  static constexpr T Clamp_(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
  }
  static int ToInt(float f);
};

}  // namespace engine
