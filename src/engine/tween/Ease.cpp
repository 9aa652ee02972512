/*
 * Maps a linear fraction of a tween's time to an eased fraction. EvaluateEase clamps its input and
 * picks one closed formula per curve, and the three bounce curves are all built from OutBounce.
 * The InOut curves double t and treat each half separately, so the two pieces meet at 0.5. Nothing
 * is stored between calls, so the same input gives the same result.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;
// Elastic period and the phase that makes the curve start at 0.
constexpr float kElasticPeriod = 0.3f;
constexpr float kInOutElasticPeriod = 0.3f * 1.5f;

// Four parabolas with the same steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. At t = 1/2.75 the first gives 7.5625 * 0.1322 = 1 and the second gives
// 0.25 + 0.75 = 1. Changing one constant alone opens a jump at a joint.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float s) {
  // The circular curves need this clamp, since t above 1 would take the square root of a negative
  // number. It also yields exactly 0 or 1 at the ends, which the equality tests below rely on.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      // Halves meet at t = 1 after doubling. For an input of 0.75, t becomes 1.5, then 0.5, and
      // the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
      t *= 2;
      if (t < 1) return 0.5f * t * t;
      t -= 1;
      return -0.5f * (t * (t - 2) - 1);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1;
      return t * t * t + 1;
    case Ease::InOutCubic:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t + 2);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1;
      return -(t * t * t * t - 1);
    case Ease::InOutQuart:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t;
      t -= 2;
      return -0.5f * (t * t * t * t - 2);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1;
      return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t * t * t + 2);
    case Ease::InExpo:
      // The power alone never reaches 0: at t = 0 it would give 2^-10, about 0.001, so the end is
      // pinned.
      return t == 0 ? 0.0f : std::exp2(10 * (t - 1));
    case Ease::OutExpo:
      return t == 1 ? 1.0f : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t == 0) return 0;
      if (t == 1) return 1;
      t *= 2;
      if (t < 1) return 0.5f * std::exp2(10 * (t - 1));
      return 0.5f * (2 - std::exp2(-10 * (t - 1)));
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      t -= 1;
      return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
      t *= 2;
      if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5f * (std::sqrt(1 - t * t) + 1);
    case Ease::InElastic: {
      if (t == 0 || t == 1) return t;
      // A quarter period puts the sine at -1 when the shifted t is 0, so the curve arrives at
      // exactly 1.
      const float phase = kElasticPeriod / 4;
      t -= 1;
      return -(std::exp2(10 * t) * std::sin((t - phase) * kTwoPi / kElasticPeriod));
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      const float phase = kElasticPeriod / 4;
      return std::exp2(-10 * t) * std::sin((t - phase) * kTwoPi / kElasticPeriod) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      const float phase = kInOutElasticPeriod / 4;
      t = t * 2 - 1;
      if (t < 0) return -0.5f * std::exp2(10 * t) * std::sin((t - phase) * kTwoPi / kInOutElasticPeriod);
      return 0.5f * std::exp2(-10 * t) * std::sin((t - phase) * kTwoPi / kInOutElasticPeriod) + 1;
    }
    case Ease::InBack:
      // Dips below 0 while t is under s / (s + 1), about 0.63 with the default overshoot; at t =
      // 0.5 it is about -0.088.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      t *= 2;
      if (t < 1) return 0.5f * (t * t * ((s2 + 1) * t - s2));
      t -= 2;
      return 0.5f * (t * t * ((s2 + 1) * t + s2) + 2);
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is a bounce squeezed to half size. For t = 0.25, OutBounce(0.5) is 0.765625, so
      // the result is 0.5 * 0.234375, about 0.117.
      return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
  }
  return t;
}

}  // namespace engine
