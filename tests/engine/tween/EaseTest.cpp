/*
 * Compares EvaluateEase with values worked out by hand from the easing formulas, then checks the
 * ends of the curves. The samples pin single points inside a curve, while the ends test walks the
 * enum by number and asks for 0 at the start and 1 at the end. A last test passes the optional
 * third argument, which sets the overshoot of the Back curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EvaluateEase;

namespace {

struct EaseSample {
  Ease ease;
  float t;
  float expected;
};

// The Back samples are computed with this overshoot while the calls pass none, so it has to equal
// the default in EvaluateEase.
constexpr float s = 1.70158f;

class EaseSampleTest : public ::testing::TestWithParam<EaseSample> {};

TEST_P(EaseSampleTest, MatchesItsFormula) {
  const EaseSample& c = GetParam();
  EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
      << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

// The InOut samples lie on both sides of the middle, since the two halves use different formulas:
// InOutQuad gives 2 * 0.25² = 0.125 at 0.25 and 1 - 0.125 = 0.875 at 0.75. InBounce is the mirror
// of OutBounce, hence 1 - 0.765625 at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Samples, EaseSampleTest,
    ::testing::Values(
        EaseSample{Ease::Linear, 0.3f, 0.3f}, EaseSample{Ease::InQuad, 0.5f, 0.25f},
        EaseSample{Ease::OutQuad, 0.5f, 0.75f},  // -t(t - 2)
        EaseSample{Ease::OutQuad, 0.25f, 0.4375f}, EaseSample{Ease::InOutQuad, 0.25f, 0.125f},
        EaseSample{Ease::InOutQuad, 0.75f, 0.875f}, EaseSample{Ease::InCubic, 0.5f, 0.125f},
        EaseSample{Ease::OutCubic, 0.5f, 0.875f}, EaseSample{Ease::InOutCubic, 0.25f, 0.0625f},
        EaseSample{Ease::InOutCubic, 0.75f, 0.9375f}, EaseSample{Ease::InQuart, 0.5f, 0.0625f},
        EaseSample{Ease::OutQuart, 0.5f, 0.9375f}, EaseSample{Ease::InOutQuart, 0.25f, 0.03125f},
        EaseSample{Ease::InOutQuart, 0.75f, 0.96875f},
        EaseSample{Ease::InSine, 0.5f, 1 - std::cos(0.5f * 3.14159265f / 2)},
        EaseSample{Ease::OutSine, 0.5f, std::sin(0.5f * 3.14159265f / 2)},
        EaseSample{Ease::InOutSine, 0.25f, 0.5f * (1 - std::cos(3.14159265f * 0.25f))},
        EaseSample{Ease::InExpo, 0.0f, 0.0f}, EaseSample{Ease::InExpo, 0.5f, 0.03125f},  // 2^(10(t - 1))
        EaseSample{Ease::OutExpo, 0.5f, 0.96875f},                                       // 1 - 2^(-10t)
        EaseSample{Ease::OutExpo, 1.0f, 1.0f}, EaseSample{Ease::InOutExpo, 0.25f, 0.015625f},
        EaseSample{Ease::InOutExpo, 0.75f, 0.984375f},
        EaseSample{Ease::InBack, 0.5f, 0.25f * ((s + 1) * 0.5f - s)},  // t²((s+1)t - s)
        EaseSample{Ease::InBack, 0.2f, 0.04f * ((s + 1) * 0.2f - s)},
        EaseSample{Ease::OutBack, 0.5f, 0.25f * ((s + 1) * -0.5f + s) + 1},  // u²((s+1)u + s) + 1
        EaseSample{Ease::OutBack, 0.8f, 0.04f * ((s + 1) * -0.2f + s) + 1},
        EaseSample{Ease::InOutBack, 0.5f, 0.5f}, EaseSample{Ease::OutBounce, 0.5f, 0.765625f},
        EaseSample{Ease::OutBounce, 0.2f, 7.5625f * 0.04f}, EaseSample{Ease::InBounce, 0.5f, 1 - 0.765625f},
        EaseSample{Ease::OutElastic, 0.5f,
                   std::exp2(-5.0f) * std::sin((0.5f - 0.075f) * 2 * 3.14159265f / 0.3f) + 1}),
    [](const auto& info) { return "Sample" + std::to_string(info.index); });

class EaseEndsTest : public ::testing::TestWithParam<int> {};

TEST_P(EaseEndsTest, StartsAtZeroAndEndsAtOne) {
  const auto ease = static_cast<Ease>(GetParam());
  EXPECT_NEAR(EvaluateEase(ease, 0), 0, 1e-6f);
  EXPECT_NEAR(EvaluateEase(ease, 1), 1, 1e-6f);
  // Outside [0, 1] the curve holds its ends.
  EXPECT_NEAR(EvaluateEase(ease, -1), 0, 1e-6f);
  EXPECT_NEAR(EvaluateEase(ease, 2), 1, 1e-6f);
}

// Range leaves out its end value, so 1 is added to take in InOutBounce. An ease numbered outside
// these two bounds would not be tested.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseEndsTest,
                         ::testing::Range(static_cast<int>(Ease::Linear),
                                          static_cast<int>(Ease::InOutBounce) + 1));

TEST(EaseTest, BackOvershootIsAdjustable) {
  // With overshoot 0, t²((s+1)t - s) shrinks to t³, which is 0.125 at 0.5.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InBack, 0.5f, 0), 0.125f);  // plain cubic without overshoot
  // A larger overshoot dips further below zero: at 0.3 it is 0.09 * (4 * 0.3 - 3) = -0.162 for 3,
  // against about -0.080 for the default.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3.0f), EvaluateEase(Ease::InBack, 0.3f));
}

}  // namespace
