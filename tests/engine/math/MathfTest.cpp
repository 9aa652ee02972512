/*
 * Checks scalar math helpers: rounding, wrapping, interpolation, damping, clamping, powers and
 * noise. Rounding and the wrapping functions are driven by tables, while the rest use direct
 * expectations, many at edges such as zero lengths, reversed ranges, NaN and values too large for
 * an int. The damping test carries velocity from call to call, and the noise test samples a grid
 * and judges its statistics, as no single noise value could show that the output is well spread.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

struct RoundCase {
  float in;
  float round;
  int floorToInt, ceilToInt;
};

class MathfRounding : public testing::TestWithParam<RoundCase> {};

TEST_P(MathfRounding, HalvesToEven) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(Mathf::Round(c.in), c.round);
  // The expected float is already whole, so the cast loses nothing, and both rounding functions
  // are held to the same tie rule.
  EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.round));
  EXPECT_EQ(Mathf::FloorToInt(c.in), c.floorToInt);
  EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceilToInt);
}

// Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The -0.0f row still matches a plain
// zero, since the two compare equal.
INSTANTIATE_TEST_SUITE_P(Table, MathfRounding,
                         testing::Values(RoundCase{2.5f, 2, 2, 3}, RoundCase{3.5f, 4, 3, 4},
                                         RoundCase{0.5f, 0, 0, 1}, RoundCase{1.5f, 2, 1, 2},
                                         RoundCase{-2.5f, -2, -3, -2}, RoundCase{-0.5f, -0.0f, -1, 0},
                                         RoundCase{2.4f, 2, 2, 3}, RoundCase{2.6f, 3, 2, 3},
                                         RoundCase{-7.0f, -7, -7, -7}));

TEST(MathfTest, ToIntSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
  EXPECT_EQ(Mathf::CeilToInt(NAN), 0);
}

// Shared by three suites that read a and b differently; each test's structured binding gives the
// fields their local meaning.
struct AngleCase {
  float a, b, expected;
};

class MathfRepeat : public testing::TestWithParam<AngleCase> {};
TEST_P(MathfRepeat, Loops) {
  const auto [t, length, expected] = GetParam();
  EXPECT_NEAR(Mathf::Repeat(t, length), expected, 1e-4f);
}
// The result lies from 0 up to but not including the length, so 360 wraps to 0. Negative input
// wraps upwards: -720.5 + 3 * 360 = 359.5.
INSTANTIATE_TEST_SUITE_P(Table, MathfRepeat,
                         testing::Values(AngleCase{-1, 360, 359}, AngleCase{370, 360, 10},
                                         AngleCase{360, 360, 0}, AngleCase{0, 360, 0},
                                         AngleCase{-720.5f, 360, 359.5f}, AngleCase{2.5f, 1, 0.5f}));

class MathfDeltaAngle : public testing::TestWithParam<AngleCase> {};
TEST_P(MathfDeltaAngle, ShortestSignedDifference) {
  const auto [current, target, expected] = GetParam();
  EXPECT_NEAR(Mathf::DeltaAngle(current, target), expected, 1e-4f);
}
// Results stay within half a turn: 190 becomes 190 - 360 = -170, while exactly 180 keeps its
// positive sign.
INSTANTIATE_TEST_SUITE_P(Table, MathfDeltaAngle,
                         testing::Values(AngleCase{350, 10, 20}, AngleCase{10, 350, -20},
                                         AngleCase{0, 180, 180}, AngleCase{0, 190, -170},
                                         AngleCase{720, 45, 45}, AngleCase{-30, 30, 60}));

class MathfPingPong : public testing::TestWithParam<AngleCase> {};
TEST_P(MathfPingPong, Bounces) {
  const auto [t, length, expected] = GetParam();
  EXPECT_NEAR(Mathf::PingPong(t, length), expected, 1e-4f);
}
// The wave repeats every two lengths. With length 2, t = 3 is one past the peak and gives 2 - 1 =
// 1; t = -1 falls at the same point of the cycle.
INSTANTIATE_TEST_SUITE_P(Table, MathfPingPong,
                         testing::Values(AngleCase{0, 2, 0}, AngleCase{1, 2, 1}, AngleCase{3, 2, 1},
                                         AngleCase{4, 2, 0}, AngleCase{5, 2, 1}, AngleCase{-1, 2, 1}));

TEST(MathfTest, LerpFamily) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  // A falling range works too, as both differences change sign: (15 - 20) / (10 - 20) = 0.5.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);  // no division by zero
  // The result is start plus a fraction of the shortest difference and is not wrapped: 350 + 0.5 *
  // 20 = 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10.0f);
  // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
  EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
}

TEST(MathfTest, MoveTowards) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 30), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);  // the short way, through 360
  // A step larger than the remaining 20 degrees lands on the target as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

TEST(MathfTest, SmoothDampConverges) {
  float value = 0, velocity = 0;
  for (int i = 0; i < 600; ++i) {
    // Velocity is both input and output, so the same variable must go into each step. The 600
    // steps cover 10 seconds, twenty times the smoothing time.
    value = Mathf::SmoothDamp(value, 5, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
    // Checked at each step, because an overshoot that later settles would slip past the final
    // check.
    ASSERT_LE(value, 5.0f);
  }
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  float v = 0;
  // A zero time step must return the current value and not divide by zero.
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(1, 5, v, 0.5f, Mathf::Infinity, 0), 1.0f);
  // Speed limit.
  v = 0;
  (void)Mathf::SmoothDamp(0, 1000, v, 0.1f, 2.0f, 0.1f);
  EXPECT_LE(v, 2.0f + 1e-4f);
}

TEST(MathfTest, SignClampAbsMinMax) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Zero counts as positive whatever its sign bit.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1.5f, -1.0f, 1.0f), -1.0f);
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);  // mixed types use float
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Abs(-3), 3);
  EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
  EXPECT_EQ(Mathf::Max(2.5f, 3), 3.0f);
  EXPECT_EQ(Mathf::Min(4, 3), 3);
  EXPECT_EQ(Mathf::Max({1.0f, 7.5f, -2.0f}), 7.5f);
  EXPECT_EQ(Mathf::Min({4, -9, 2}), -9);
  // An empty list yields 0 instead of reading a first element that isn't there.
  EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
  const std::vector<float> values = {3, 1, 2};
  EXPECT_EQ(Mathf::Min(std::span<const float>(values)), 1.0f);
}

TEST(MathfTest, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  // The tolerance grows with the operands: 0.5 is accepted at a million, while 0.0001 is too much
  // at 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, PowersAndGamma) {
  EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(0), 1);
  // 5 is one away from 4 and three away from 8.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_NEAR(Mathf::LinearToGammaSpace(0.2140411f), 0.5f, 1e-4f);
  // The samples include 0 and 0.001, which lie on the straight part of the sRGB curve near black,
  // as well as values on its power part.
  for (float v : {0.0f, 0.001f, 0.3f, 0.5f, 1.0f})
    EXPECT_NEAR(Mathf::GammaToLinearSpace(Mathf::LinearToGammaSpace(v)), v, 1e-5f);
  EXPECT_FLOAT_EQ(Mathf::Log(8, 2), 3.0f);
}

TEST(MathfTest, PerlinNoiseIsDeterministicSmoothGradientNoise) {
  double sum = 0, sumSq = 0;
  // The bounds start at the wrong ends of the range so that the samples pull them apart.
  float lo = 1, hi = 0;
  int n = 0;
  // The uneven steps make samples fall at many different fractions of a lattice cell; whole steps
  // would hit just the lattice points, where the value is 0.5.
  for (float y = -20.0f; y < 20.0f; y += 0.37f) {
    for (float x = -20.0f; x < 20.0f; x += 0.41f) {
      const float v = Mathf::PerlinNoise(x, y);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      EXPECT_EQ(v, Mathf::PerlinNoise(x, y));
      // Continuous: a small step changes the value a little.
      EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 0.01f, y) - v), 0.05f);
      lo = std::min(lo, v), hi = std::max(hi, v);
      sum += v, sumSq += static_cast<double>(v) * v;
      ++n;
    }
  }
  // Variance is the mean of the squares minus the square of the mean. The sums are doubles because
  // float would lose precision over some ten thousand samples.
  const double mean = sum / n, variance = sumSq / n - mean * mean;
  EXPECT_NEAR(mean, 0.5, 0.05);
  EXPECT_GT(std::sqrt(variance), 0.05);  // not flat
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  // Gradient noise is 0.5 on the lattice.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);
  // Far-away and non-finite inputs stay defined.
  const float far = Mathf::PerlinNoise(1e9f, -3e9f);
  EXPECT_GE(far, 0.0f);
  EXPECT_LE(far, 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(NAN, 0), 0.5f);
}

}  // namespace
}  // namespace engine
