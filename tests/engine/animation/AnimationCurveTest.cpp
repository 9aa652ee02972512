/*
 * Pins down the numbers an AnimationCurve returns at its keys, between them and outside them, and
 * how its key list behaves when edited. The expected values can be worked out by hand from the
 * cubic Hermite form, with tangents given as value per second. A table of wrap modes runs through
 * one parameterised test, and the rest build small curves of their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/AnimationCurve.h"

using namespace engine;

namespace {

TEST(AnimationCurveTest, LinearCurveIsTheStraightLineAndHoldsOutside) {
  const AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 20);
  // The slope is (20 - 10) / (3 - 1) = 5, so t = 2 gives 15. The limit lies slightly above 3 so
  // that the last key is sampled too.
  for (float t = 1; t <= 3.0001f; t += 0.125f) EXPECT_NEAR(c.Evaluate(t), 10 + 5 * (t - 1), 1e-4f) << t;
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(99), 20);
}

TEST(AnimationCurveTest, HermiteValuesBetweenKeys) {
  // Flat ends: the smoothstep polynomial 3s² − 2s³.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // Equal values, slopes +2 out of the first key and -2 into the second: a bump of 0.5.
  const AnimationCurve bump({Keyframe(0, 0, 0, 2), Keyframe(1, 0, -2, 0)});
  // Halfway, each tangent has a weight of 1/8, positive for the first and negative for the second:
  // 2/8 + 2/8 = 0.5.
  EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-6f);
  // Tangents are per second: the same bump stretched over 2 s is twice as high.
  const AnimationCurve wide({Keyframe(0, 0, 0, 2), Keyframe(2, 0, -2, 0)});
  EXPECT_NEAR(wide.Evaluate(1), 1.0f, 1e-6f);
}

TEST(AnimationCurveTest, ExactAtKeysAndStepsOnInfiniteTangents) {
  AnimationCurve c({Keyframe(0, 1), Keyframe(0.5f, 7, 3, 3), Keyframe(2, -4)});
  EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 7);
  EXPECT_FLOAT_EQ(c.Evaluate(2), -4);

  // An infinite tangent cannot be interpolated, so the first key's value holds right up to the
  // next key and then jumps.
  AnimationCurve step({Keyframe(0, 1, 0, AnimationCurve::kStepTangent), Keyframe(1, 5)});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
  // A curve without keys evaluates to 0, and one with a single key has that key's value at any
  // time.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(2, 9)}).Evaluate(-100), 9);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4);
}

struct WrapCase {
  WrapMode pre, post;
  float t, expected;
};

class AnimationCurveWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(AnimationCurveWrapTest, WrapsOutsideTheKeys) {
  // A line from (0, 0) to (2, 1).
  AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 1);
  c.preWrapMode = GetParam().pre;
  c.postWrapMode = GetParam().post;
  EXPECT_NEAR(c.Evaluate(GetParam().t), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimationCurveWrapTest,
                         ::testing::Values(WrapCase{WrapMode::ClampForever, WrapMode::ClampForever, 5, 1},
                                           WrapCase{WrapMode::Clamp, WrapMode::Clamp, -5, 0},
                                           WrapCase{WrapMode::Loop, WrapMode::Loop, 2.5f, 0.25f},
                                           WrapCase{WrapMode::Loop, WrapMode::Loop, 4.5f, 0.25f},
                                           WrapCase{WrapMode::Loop, WrapMode::Loop, -0.5f, 0.75f},
                                           WrapCase{WrapMode::PingPong, WrapMode::PingPong, 2.5f, 0.75f},
                                           WrapCase{WrapMode::PingPong, WrapMode::PingPong, 4.5f, 0.25f},
                                           WrapCase{WrapMode::PingPong, WrapMode::PingPong, -0.5f, 0.25f},
                                           // Each side follows its own mode.
                                           WrapCase{WrapMode::Loop, WrapMode::ClampForever, 2.5f, 1},
                                           WrapCase{WrapMode::ClampForever, WrapMode::Loop, -0.5f, 0}));

TEST(AnimationCurveTest, AddKeyKeepsOrderRefusesDuplicatesAndSmoothsTheNewKey) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(2, 4), 0);
  // AddKey returns the index the key lands on. This one goes in front and moves the key at t = 2
  // to index 1.
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 1), 1);
  EXPECT_EQ(c.AddKey(1, 3), -1) << "a key already sits at t = 1";
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c[1].value, 1);
  EXPECT_FLOAT_EQ(c[1].inTangent, 2) << "slope between the neighbours (0,0) and (2,4)";
  EXPECT_FLOAT_EQ(c[1].outTangent, 2);
  EXPECT_FLOAT_EQ(c[0].outTangent, 0) << "end keys are flat";

  // The key at 0 moves to 3, leaving the times 1, 2 and 3, so its new index is 2.
  EXPECT_EQ(c.MoveKey(0, Keyframe(3, 9)), 2) << "moved past the others";
  EXPECT_FLOAT_EQ(c[2].value, 9);
  // Key 0 is now the one at t = 1. The refused move must leave it in place, since the final count
  // of 2 comes from three keys less one removed.
  EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), -1) << "onto another key's time";
  c.RemoveKey(5);  // out of range: nothing
  c.RemoveKey(0);
  EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurveTest, UsableAsAnEaseFunction) {
  // The curve can be called like a function, so it fits wherever an ease from float to float is
  // expected.
  const std::function<float(float)> ease = AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_FLOAT_EQ(ease(0.25f), 0.5f);
}

}  // namespace
