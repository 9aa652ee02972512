/*
 * Checks the engine's random generator, both as a repeatable stream and as a set of range rules.
 * The generator's state is shared between calls, so a test sets it with InitState before it draws,
 * and the tolerances are then met or missed by one fixed sequence. Integer ranges leave out the
 * maximum, while float ranges include both ends and take them in either order. Evenness is judged
 * by counting hits per integer or per bucket.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  // Mixing the three kinds of draw makes the comparison cover the state one kind leaves behind for
  // the next.
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::value());
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
    }
    return out;
  };
  Random::InitState(42);
  const auto first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
  Random::InitState(43);
  EXPECT_NE(draw(), first);
  // An engine seeds the generator from its options.
  std::vector<float> viaEngine;
  {
    // The generator was last seeded with 43, so matching the first sequence shows that the
    // engine's own seed took effect.
    Engine e(Engine::Options{.fixedFrameStep = 1.0 / 60, .seed = 42});
    viaEngine = draw();
  }
  EXPECT_EQ(viaEngine, first);
}

struct IntRange {
  int min, max;
};
class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInHalfOpenRangeAndHitsEveryValueEvenly) {
  const auto [lo, hi] = GetParam();
  Random::InitState(7);
  const int span = hi - lo;
  // Scaling with the span keeps the expected count at 2000 per value: {-3, 4} has a span of 7 and
  // gets 14000 draws.
  const int draws = 2000 * span;
  std::vector<int> hits(span, 0);
  for (int i = 0; i < draws; ++i) {
    const int v = Random::Range(lo, hi);
    // These have to stop the test, because v - lo indexes hits below.
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi) << "the maximum is exclusive";
    ++hits[v - lo];
  }
  for (int i = 0; i < span; ++i) {
    EXPECT_NEAR(hits[i], 2000, 250) << "value " << lo + i;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 10}, IntRange{-3, 4},
                                           IntRange{100, 107}));

TEST(RandomTest, IntRangeEdges) {
  Random::InitState(1);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
  EXPECT_EQ(Random::Range(5, 6), 5);
  // A reversed range holds no value, so the first argument comes back, as it does for the empty
  // range.
  EXPECT_EQ(Random::Range(9, 2), 9);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // This span is 4294967295, which does not fit in an int, so a signed max - min would overflow.
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_NE(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeIsClosedAndReachesBothEndsExactly) {
  // Ends where min + (max - min) rounds past max. With this seed both extreme draws come within
  // the first 200 000 values.
  const float lo = -2.1f, hi = 0.9f;
  Random::InitState(3033);
  int atLo = 0, atHi = 0;
  double sum = 0;
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) {
    const float v = Random::Range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    atLo += v == lo;
    atHi += v == hi;
    sum += v;
  }
  EXPECT_GE(atLo, 1);
  EXPECT_GE(atHi, 1);
  EXPECT_NEAR(sum / draws, (lo + hi) / 2, 0.01);
}

TEST(RandomTest, FloatRangeCoversTheIntervalEvenly) {
  struct Case {
    float lo, hi;
  };
  // The last two cases are a single point and a reversed pair; a and b sort the ends, so {5, 2} is
  // checked against 2 to 5.
  for (const Case c : {Case{0, 1}, Case{-0.3f, 0.9f}, Case{-5.3f, 7.1f}, Case{10, 10}, Case{5, 2}}) {
    Random::InitState(11);
    const float a = std::min(c.lo, c.hi), b = std::max(c.lo, c.hi);
    std::vector<int> buckets(10, 0);
    for (int i = 0; i < 50000; ++i) {
      const float v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, a) << c.lo << ".." << c.hi;
      ASSERT_LE(v, b) << c.lo << ".." << c.hi;
      // A draw equal to b would give index 10, so min puts it in the last bucket. The guard avoids
      // dividing by zero when both ends are equal.
      if (b > a) ++buckets[std::min(9, static_cast<int>((v - a) / (b - a) * 10))];
    }
    if (b > a) {
      for (int n : buckets) EXPECT_NEAR(n, 5000, 400) << c.lo << ".." << c.hi;
    }
  }
}

TEST(RandomTest, ValueAndGeometricDraws) {
  Random::InitState(5);
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-5f);
    EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-4f);
  }
}

}  // namespace
