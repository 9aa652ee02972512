/*
 * Checks the two-, three- and four-part vectors: arithmetic, products, angles, projection,
 * interpolation and movement towards a target. Their == is approximate, so EXPECT_EQ on vectors
 * tolerates small rounding errors. Angles are in degrees, except for the step given to
 * RotateTowards, which is in radians. SmoothDamp is the one operation here that carries state from
 * call to call, through a velocity that the caller owns.
 */
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include "engine/math/MathTestUtil.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using mathtest::Near;

TEST(Vector3Test, HandednessAndAxes) {
  // Left-handed: up x forward = right, forward x right = up.
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  // Swapping the operands of a cross product flips its sign, so these lines fix the operand order
  // as well as the handedness.
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(-Vector3::forward(), Vector3::back());
  EXPECT_EQ(-Vector3::up(), Vector3::down());
  EXPECT_EQ(-Vector3::right(), Vector3::left());
}

// The threshold lies between the two squared distances noted below. Approximate equality is not
// transitive: a chain of equal neighbours can end at a vector that differs from the first.
TEST(Vector3Test, ApproximateEquality) {
  const Vector3 a(1, 2, 3);
  EXPECT_EQ(a, Vector3(1.000001f, 2, 3));  // squared distance 1e-12
  EXPECT_NE(a, Vector3(1.0001f, 2, 3));    // squared distance 1e-8
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2.000001f));
  EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.001f));
  EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.000001f));
}

TEST(Vector3Test, ArithmeticAndIndexing) {
  Vector3 v(1, 2, 3);
  EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
  EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
  EXPECT_EQ(v * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(2.0f * v, Vector3(2, 4, 6));
  EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1, 1.5f));
  EXPECT_EQ(Vector3::Scale(v, {2, 3, 4}), Vector3(2, 6, 12));
  // Indexing gives write access to the component: 1 + 2 + 9 = 12. Adding 1 to each part and
  // doubling then gives (4, 6, 20).
  v[2] = 9;
  EXPECT_FLOAT_EQ(v[0] + v[1] + v[2], 12.0f);
  v += {1, 1, 1};
  v *= 2;
  EXPECT_EQ(v, Vector3(4, 6, 20));
  // Min and Max choose per component, so the result can mix both inputs and equal neither.
  EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, -1, 0}), Vector3(1, -1, -2));
  EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, -1, 0}), Vector3(3, 5, 0));
}

TEST(Vector3Test, Vector2Conversions) {
  const Vector3 v(Vector2(3, 4));
  EXPECT_EQ(v, Vector3(3, 4, 0));
  EXPECT_EQ(Vector3::ToVector2({5, 6, 7}), Vector2(5, 6));
  EXPECT_EQ(static_cast<Vector2>(Vector3(5, 6, 7)), Vector2(5, 6));
  EXPECT_EQ(Vector3(1, 2), Vector3(1, 2, 0));
}

TEST(Vector3Test, NormalizeAndMagnitude) {
  // 9 + 16 + 144 = 169, whose root is 13.
  EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
  EXPECT_FLOAT_EQ(Vector3(3, 4, 12).sqrMagnitude(), 169.0f);
  EXPECT_TRUE(Near(Vector3(0, 0, 5).normalized(), {0, 0, 1}));
  // Too short to have a direction: zero, never NaN.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  Vector3 v(0, 2, 0);
  v.Normalize();
  EXPECT_EQ(v, Vector3::up());
  EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
  EXPECT_TRUE(Near(Vector2(3, 4).normalized(), {0.6f, 0.8f}));
}

TEST(Vector3Test, AnglesAndDistance) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
  // (1, 0, 1) is not unit length, so the angle has to allow for the lengths of its inputs.
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), {1, 0, 1}), 45.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
  // A zero vector has no direction; the angle is 0 and not NaN.
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  // Signed in the sense of AngleAxis about the axis.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
  // Turns forward by a known angle and measures it back, so AngleAxis and SignedAngle must agree
  // on the positive sense.
  const Vector3 turned = Quaternion::AngleAxis(-35.0f, Vector3::up()) * Vector3::forward();
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), turned, Vector3::up()), -35.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-4f);
  // Vector2's signed angle is positive counter-clockwise.
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
}

TEST(Vector3Test, ProjectReflect) {
  // The vector projected onto need not be unit: the dot product 8 over its squared length 4 is 2,
  // and 2 * (0, 2, 0) = (0, 4, 0). ProjectOnPlane returns what remains, (3, 0, 5).
  EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5));
  // Nothing projects onto a zero normal, so the remainder is the whole vector.
  EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::zero()), Vector3(3, 4, 5));
  // The part along the normal is -1, and taking it away twice gives (1, -1 + 2, 0).
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), Vector2(1, 1));
}

struct LerpCase {
  float t;
  float expected;  // x of the result for a = 0, b = 10
  // True when clamping t changes the result.
  bool clamped;
};

class VectorLerp : public testing::TestWithParam<LerpCase> {};

TEST_P(VectorLerp, ClampsT) {
  const auto [t, expected, clamped] = GetParam();
  const float unclamped = 10.0f * t;
  EXPECT_FLOAT_EQ(Vector3::Lerp({}, {10, 10, 10}, t).x, expected);
  EXPECT_FLOAT_EQ(Vector2::Lerp({}, {10, 10}, t).y, expected);
  EXPECT_FLOAT_EQ(Vector4::Lerp({}, {10, 10, 10, 10}, t).w, expected);
  EXPECT_FLOAT_EQ(Vector3::LerpUnclamped({}, {10, 10, 10}, t).x, unclamped);
  // Checks the table itself: t = 1.5 gives 10 clamped and 15 unclamped, so clamped must be true.
  // The comparison is exact, so a new row inside 0 to 1 needs an expected value equal to 10 * t as
  // rounded in float.
  EXPECT_EQ(clamped, expected != unclamped);
}

INSTANTIATE_TEST_SUITE_P(T, VectorLerp,
                         testing::Values(LerpCase{-0.5f, 0, true}, LerpCase{0, 0, false},
                                         LerpCase{0.3f, 3, false}, LerpCase{1, 10, false},
                                         LerpCase{1.5f, 10, true}));

TEST(Vector3Test, MoveTowardsAndClampMagnitude) {
  EXPECT_EQ(Vector3::MoveTowards({}, {10, 0, 0}, 3), Vector3(3, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards({}, {10, 0, 0}, 30), Vector3(10, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards({}, {10, 0, 0}, -2), Vector3(-2, 0, 0));  // negative moves away
  // With no distance left there is no direction to normalise; the position must come back
  // unchanged.
  EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1), Vector3(1, 1, 1));
  EXPECT_EQ(Vector2::MoveTowards({}, {0, 4}, 1), Vector2(0, 1));
  // The length 50 is cut to 5, a factor of 0.1. A vector already within the limit keeps its
  // length.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 30, 40}, 5), Vector3(0, 3, 4));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 0}, 5), Vector3(0, 3, 0));
  EXPECT_EQ(Vector2::ClampMagnitude({30, 40}, 5), Vector2(3, 4));
}

TEST(Vector3Test, SlerpTurnsDirectionAndLerpsLength) {
  // h, about 0.707, is both the x and the z of a unit vector at 45 degrees. In the second check
  // the end lengths are 1 and 3, so the halfway length is 2.
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 0.5f), {h, 0, h}));
  EXPECT_TRUE(
      Near(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f), Vector3(h, 0, h) * 2.0f));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 7.0f), Vector3::right()));
  // Twice the quarter turn is a half turn, which passes right and ends at back.
  EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::forward(), Vector3::right(), 2.0f), Vector3::back()));
  // Opposite directions: halfway is perpendicular to both, still unit length.
  const Vector3 mid = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
  // Many directions are perpendicular to an opposite pair, so the checks cover length and right
  // angle without naming one.
  EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(mid, Vector3::forward()), 0.0f, 1e-5f);
  // A zero end falls back to a straight line.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero(), {2, 0, 0}, 0.5f), {1, 0, 0}));
}

TEST(Vector3Test, RotateTowards) {
  // Direction and length are limited separately: the turn stops at 30 degrees, and the length goes
  // from 1 towards 2 by at most 0.5, reaching 1.5.
  const float step = 30.0f * 3.14159265f / 180.0f;
  const Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 2.0f, step, 0.5f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), r), 30.0f, 1e-3f);
  EXPECT_NEAR(r.magnitude(), 1.5f, 1e-5f);
  // 10 radians and a length change of 1 are both more than needed, so the result stops at the
  // target.
  EXPECT_TRUE(
      Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10.0f, 1.0f), Vector3::right()));
}

TEST(Vector3Test, SmoothDampReachesTargetWithoutOvershoot) {
  // vel must live across the calls: SmoothDamp reads it and writes the new value back. Each moving
  // value needs its own.
  Vector3 pos, vel;
  const Vector3 target(10, 0, 0);
  float lastDistance = 10.0f;
  // 300 steps of 1/60 s make 5 seconds, more than 16 times the 0.3 s smoothing time, which is
  // enough to settle within 1e-3.
  for (int i = 0; i < 300; ++i) {
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1000.0f, 1.0f / 60.0f);
    EXPECT_LE(pos.x, target.x);
    const float d = Vector3::Distance(pos, target);
    EXPECT_LE(d, lastDistance + 1e-6f);
    lastDistance = d;
  }
  EXPECT_TRUE(Near(pos, target, 1e-3f));
  // maxSpeed limits the speed.
  Vector3 slowPos, slowVel;
  slowPos = Vector3::SmoothDamp(slowPos, {100, 0, 0}, slowVel, 0.1f, 5.0f, 0.1f);
  EXPECT_LE(slowVel.magnitude(), 5.0f + 1e-3f);
  // A zero time step changes nothing.
  Vector3 v2(1, 0, 0);
  // Deriving a velocity by dividing by the time step would divide by zero here, so position and
  // velocity must both be left alone.
  EXPECT_EQ(Vector3::SmoothDamp({2, 0, 0}, target, v2, 0.3f, 1000.0f, 0.0f), Vector3(2, 0, 0));
  EXPECT_EQ(v2, Vector3(1, 0, 0));
  Vector2 v2d;
  const Vector2 p2 = Vector2::SmoothDamp({}, {0, 4}, v2d, 0.2f, 100.0f, 0.02f);
  EXPECT_GT(p2.y, 0.0f);
  EXPECT_GT(v2d.y, 0.0f);
}

TEST(Vector4Test, BasicsAndConversions) {
  const Vector4 v(Vector3(1, 2, 3), 4);
  EXPECT_EQ(v, Vector4(1, 2, 3, 4));
  // The cast drops w and does not divide by it: w = 4 still gives (1, 2, 3).
  EXPECT_EQ(static_cast<Vector3>(v), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4::one()), 10.0f);
  EXPECT_FLOAT_EQ(Vector4(0, 0, 3, 4).magnitude(), 5.0f);
  EXPECT_EQ(Vector4(0, 0, 3, 4).normalized(), Vector4(0, 0, 0.6f, 0.8f));
  EXPECT_EQ(Vector4::zero().normalized(), Vector4::zero());
  EXPECT_EQ(Vector4::MoveTowards({}, {0, 0, 0, 8}, 2), Vector4(0, 0, 0, 2));
}

}  // namespace
}  // namespace engine
