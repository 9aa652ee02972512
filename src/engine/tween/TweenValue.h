#pragma once
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// How a tweened type moves between two values. Interpolation is unclamped: Back and Elastic
// eases overshoot. Add makes a relative end value; Step gives the start of loop k of an
// incremental tween.
template <class T>
struct TweenValue;

template <class T>
concept Tweenable = requires(const T& a, const T& b, float t, int k) {
  {TweenValue<T>::Interpolate(a, b, t)};
  {TweenValue<T>::Add(a, b)};
  {TweenValue<T>::Step(a, b, k)};
};

// Vector-like types that have + - and * float.
template <class T>
struct LinearTweenValue {
  static T Interpolate(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Add(const T& a, const T& b) { return a + b; }
  static T Step(const T& start, const T& end, int k) { return start + (end - start) * static_cast<float>(k); }
};

template <>
struct TweenValue<float> : LinearTweenValue<float> {};
template <>
struct TweenValue<Vector2> : LinearTweenValue<Vector2> {};
template <>
struct TweenValue<Vector3> : LinearTweenValue<Vector3> {};
template <>
struct TweenValue<Vector4> : LinearTweenValue<Vector4> {};
template <>
struct TweenValue<Color> : LinearTweenValue<Color> {};

// Whole numbers are rounded from the eased float value (halves to even).
template <>
struct TweenValue<int> {
  static int Interpolate(int a, int b, float t) {
    return static_cast<int>(std::nearbyint(static_cast<float>(a) + static_cast<float>(b - a) * t));
  }
  static int Add(int a, int b) { return a + b; }
  static int Step(int start, int end, int k) { return start + (end - start) * k; }
};

// Rotations turn along the shorter arc; a relative end value is applied after the start.
template <>
struct TweenValue<Quaternion> {
  static Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
  }
  static Quaternion Add(const Quaternion& a, const Quaternion& b) { return (a * b).normalized(); }
  static Quaternion Step(const Quaternion& start, const Quaternion& end, int k) {
    const Quaternion change = Quaternion::Inverse(start) * end;
    Quaternion q = start;
    for (int i = 0; i < k; ++i) q = (q * change).normalized();
    return q;
  }
};

}  // namespace engine
