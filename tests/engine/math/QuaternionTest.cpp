/*
 * Checks rotations three ways: against known directions, against a matrix calculation done in
 * double, and against their own inverses and conversions. The parameterised suites run one test
 * body over a table of Euler triples or interpolation factors, and the plain tests cover
 * axis-angle, look, from-to, equality and stepping. Angles are in degrees, and Euler triples hold
 * pitch, yaw and roll as x, y and z. Many comparisons go through the mathtest helpers instead of
 * ==, because q and -q turn a vector the same way while == tells them apart. The tests share no
 * state, so their order does not matter.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/MathTestUtil.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using mathtest::Near;
using mathtest::NearAngles;
using mathtest::SameRotation;

// Reference rotation built from the textbook matrices in double: R = Ry * Rx * Rz.
Vector3 RotateByEulerMatrices(const Vector3& e, const Vector3& v) {
  // Working in double keeps the error of the reference far below the 2e-4 tolerance that
  // EulerComposition applies to it. Narrowing to float happens once, on return.
  const double d2r = 3.14159265358979323846 / 180.0;
  const double cx = std::cos(e.x * d2r), sx = std::sin(e.x * d2r);
  const double cy = std::cos(e.y * d2r), sy = std::sin(e.y * d2r);
  const double cz = std::cos(e.z * d2r), sz = std::sin(e.z * d2r);
  // Rz
  double x = cz * v.x - sz * v.y, y = sz * v.x + cz * v.y, z = v.z;
  // Rx
  double y2 = cx * y - sx * z, z2 = sx * y + cx * z;
  // Both new values are computed before either is stored, because each one needs the old y and the
  // old z.
  y = y2, z = z2;
  // Ry
  const double x3 = cy * x + sy * z, z3 = -sy * x + cy * z;
  // Yaw turns about y, so y passes through from the pitch step. For e = (0, 90, 0) and v = (0, 0,
  // 1), cy is 0 and sy is 1, which gives x3 = 1 and z3 = 0: forward has become right.
  return {static_cast<float>(x3), static_cast<float>(y), static_cast<float>(z3)};
}

// One row of the table: turning input by euler must give expected.
struct RotateCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

class EulerRotatesVector : public testing::TestWithParam<RotateCase> {};

TEST_P(EulerRotatesVector, KnownDirections) {
  const RotateCase& c = GetParam();
  EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
}

// The row (90, 0, 90) tells the two orders apart. Roll first takes up to (-1, 0, 0), which pitch
// about x leaves alone; pitch first would take up to (0, 0, 1), which roll leaves alone.
INSTANTIATE_TEST_SUITE_P(
    Conventions, EulerRotatesVector,
    testing::Values(
        // Positive yaw turns forward to the right (left-handed, clockwise seen from above).
        RotateCase{{0, 90, 0}, Vector3::forward(), {1, 0, 0}},
        // Positive pitch looks down.
        RotateCase{{90, 0, 0}, Vector3::forward(), {0, -1, 0}},
        // Positive roll turns right into up.
        RotateCase{{0, 0, 90}, Vector3::right(), {0, 1, 0}},
        RotateCase{{0, -90, 0}, Vector3::forward(), {-1, 0, 0}},
        RotateCase{{0, 180, 0}, Vector3::right(), {-1, 0, 0}},
        // Roll happens first, in the object's own frame: a pitched and rolled up vector.
        RotateCase{{90, 0, 90}, Vector3::up(), {-1, 0, 0}},
        // Pitch before yaw: looking down 45 then yawing 90 keeps the downward tilt.
        RotateCase{{45, 90, 0}, Vector3::forward(), {0.70710678f, -0.70710678f, 0}}));

// An aggregate with public members, so the tests can unpack it with a structured binding.
struct EulerTriple {
  float x, y, z;
};

class EulerComposition : public testing::TestWithParam<EulerTriple> {};

// Compares Euler with the product of three single-axis turns, then with the matrix reference,
// which uses no quaternion code and so cannot share a mistake with it. The product reads right to
// left: z reaches the vector first, then x, then y.
TEST_P(EulerComposition, IsYawTimesPitchTimesRoll) {
  const auto [x, y, z] = GetParam();
  const Quaternion q = Quaternion::Euler(x, y, z);
  const Quaternion composed = Quaternion::AngleAxis(y, Vector3::up()) *
                              Quaternion::AngleAxis(x, Vector3::right()) *
                              Quaternion::AngleAxis(z, Vector3::forward());
  EXPECT_TRUE(SameRotation(q, composed));
  // The three axes fix the rotation completely. The fourth vector has three different non-zero
  // parts, so every matrix term takes part in the result.
  for (const Vector3& v : {Vector3::forward(), Vector3::up(), Vector3::right(), Vector3(0.3f, -0.5f, 2.0f)}) {
    EXPECT_TRUE(Near(q * v, RotateByEulerMatrices({x, y, z}, v), 2e-4f)) << "vector " << v;
  }
}

// The angles need not come back as they went in, since several triples describe one rotation:
// (120, 0, 0) returns as (60, 180, 180). The test therefore rebuilds a quaternion from them and
// compares rotations.
TEST_P(EulerComposition, EulerAnglesRoundTrip) {
  const auto [x, y, z] = GetParam();
  const Quaternion q = Quaternion::Euler(x, y, z);
  const Vector3 e = q.eulerAngles();
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f);
    EXPECT_LT(e[i], 360.0f);
  }
  // Near 90 degrees of pitch the sine hardly changes with the angle, so float rounding moves a
  // recovered pitch more there than elsewhere.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.02f)) << "angles " << e;
}

// The rows cover ordinary angles, pitch just short of the poles, exactly on them and beyond them,
// and whole turns such as 720 and -360. Keep a row of each kind, because at the poles yaw and roll
// turn about the same line and cannot be told apart.
INSTANTIATE_TEST_SUITE_P(Angles, EulerComposition,
                         testing::Values(EulerTriple{30, 45, 60}, EulerTriple{0, 0, 0},
                                         EulerTriple{-10, 0, 0}, EulerTriple{10, 350, 5},
                                         EulerTriple{89.9f, 20, 30}, EulerTriple{-89.9f, -20, 170},
                                         EulerTriple{90, 30, 40}, EulerTriple{-90, 10, 0},
                                         EulerTriple{120, 0, 0}, EulerTriple{180, 90, 45},
                                         EulerTriple{0, 720, -360}, EulerTriple{45, -135, 270}));

struct EulerAnglesCase {
  Vector3 in;
  Vector3 expected;
};

class EulerAnglesValues : public testing::TestWithParam<EulerAnglesCase> {};

// Stricter than the round trip above: it fixes which of the equivalent triples is returned.
TEST_P(EulerAnglesValues, WrapsToCanonicalRange) {
  const EulerAnglesCase& c = GetParam();
  EXPECT_TRUE(NearAngles(Quaternion::Euler(c.in).eulerAngles(), c.expected)) << "from " << c.in;
}

// Pitch 120 becomes 180 - 120 = 60, with yaw and roll each turned by 180. At pitch 90 only y - z
// survives: 30 - 40 = -10, wrapped to 350. At pitch -90 it is y + z: 30 + 40 = 70. In both pole
// rows z is reported as 0.
INSTANTIATE_TEST_SUITE_P(
    Known, EulerAnglesValues,
    testing::Values(EulerAnglesCase{{30, 45, 60}, {30, 45, 60}}, EulerAnglesCase{{-10, 0, 0}, {350, 0, 0}},
                    EulerAnglesCase{{0, -90, 0}, {0, 270, 0}}, EulerAnglesCase{{0, 0, -30}, {0, 0, 330}},
                    EulerAnglesCase{{0, 370, 0}, {0, 10, 0}},
                    // Pitch beyond 90 is folded back: the same rotation as (60, 180, 180).
                    EulerAnglesCase{{120, 0, 0}, {60, 180, 180}},
                    // Gimbal lock: z folds into y (y - z looking down, y + z looking up).
                    EulerAnglesCase{{90, 30, 40}, {90, 350, 0}},
                    EulerAnglesCase{{-90, 30, 40}, {270, 70, 0}}));

// Neighbouring floats just below 360 lie about 3e-5 apart, so -1e-6 + 360 rounds to exactly 360
// and would leave the half-open range.
TEST(QuaternionTest, EulerAnglesAreNeverExactly360) {
  // Tiny negative angles must wrap to 0, not round up to 360.
  const Vector3 e = Quaternion::Euler(-1e-6f, -1e-6f, -1e-6f).eulerAngles();
  for (int i = 0; i < 3; ++i) EXPECT_LT(e[i], 360.0f);
}

TEST(QuaternionTest, AngleAxisAndToAngleAxisRoundTrip) {
  const Vector3 axis = Vector3(1, 2, -3).normalized();
  const Quaternion q = Quaternion::AngleAxis(70.0f, axis * 5.0f);  // axis need not be unit
  float angle = 0;
  Vector3 outAxis;
  q.ToAngleAxis(angle, outAxis);
  // The pair must come back as given, not as the equivalent 290 degrees about the opposite axis.
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  EXPECT_TRUE(Near(outAxis, axis));

  // The identity has no axis of its own, so this fixes the one reported. Both outputs still hold
  // the previous result here, which shows that they are overwritten.
  Quaternion::identity().ToAngleAxis(angle, outAxis);
  EXPECT_FLOAT_EQ(angle, 0.0f);
  EXPECT_TRUE(Near(outAxis, Vector3::right()));

  // A zero axis cannot be normalised; the answer is no rotation instead of NaN.
  EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero()), Quaternion::identity());
}

// The direction need not be unit. (1, -1, 0) drops 1 for each 1 it travels along +x, so the pitch
// is atan(1 / 1) = 45, positive because it looks down, and the yaw is 90.
TEST(QuaternionTest, LookRotation) {
  EXPECT_TRUE(NearAngles(Quaternion::LookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(NearAngles(Quaternion::LookRotation({0, 0, -1}).eulerAngles(), {0, 180, 0}));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
  // Looking 45 degrees down the +x axis.
  EXPECT_TRUE(NearAngles(Quaternion::LookRotation({1, -1, 0}).eulerAngles(), {45, 90, 0}));

  // An arbitrary direction and up: forward is exact, up stays in the plane of up and forward,
  // right = Cross(up, forward).
  const Vector3 dir(0.3f, 0.4f, -2.0f), up(0.2f, 1.0f, 0.1f);
  // dir and up are not perpendicular: their dot product is 0.06 + 0.4 - 0.2 = 0.26. Only one of
  // them can be matched exactly, and that is dir.
  const Quaternion q = Quaternion::LookRotation(dir, up);
  EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized()));
  EXPECT_TRUE(Near(q * Vector3::right(), Vector3::Cross(up, dir).normalized()));
  // A positive dot product rules out the upside-down solution, which would satisfy the plane check
  // that follows just as well.
  EXPECT_GT(Vector3::Dot(q * Vector3::up(), up), 0.0f);
  EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), Vector3::Cross(up, dir)), 0.0f, 1e-5f);
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Forward parallel to up: still points forward where asked, without NaNs.
  for (const Vector3& f : {Vector3::up(), Vector3::down(), Vector3(0, 5, 0)}) {
    // Cross(up, f) is zero for these directions, so it cannot supply the right axis and another
    // choice is needed.
    const Quaternion q = Quaternion::LookRotation(f);
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    EXPECT_TRUE(Near(q * Vector3::forward(), f.normalized())) << f;
  }
  // With the direction vertical the heading is free, and this fixes it at yaw 0 and roll 0. Pitch
  // 270 is -90, looking up.
  EXPECT_TRUE(NearAngles(Quaternion::LookRotation(Vector3::up()).eulerAngles(), {270, 0, 0}));
  EXPECT_TRUE(NearAngles(Quaternion::LookRotation(Vector3::down()).eulerAngles(), {90, 0, 0}));
  // A zero up vector behaves like a parallel one.
  EXPECT_TRUE(Near(Quaternion::LookRotation({1, 0, 0}, Vector3::zero()) * Vector3::forward(), {1, 0, 0}));
}

TEST(QuaternionTest, FromToRotation) {
  // One right angle, one general pair, three opposite pairs and one parallel pair. Opposite
  // vectors have a zero cross product and no single axis between them, so the checks look at where
  // the vector lands and not at the quaternion's components.
  const Vector3 cases[][2] = {{{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 1}, {0, 0, -1}},
                              {{1, 0, 0}, {-3, 0, 0}}, {{0, 1, 0}, {0, -1, 0}},    {{2, 0, 0}, {5, 0, 0}}};
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c[0], c[1]);
    EXPECT_TRUE(Near(q * c[0].normalized(), c[1].normalized())) << c[0] << " -> " << c[1];
    // The turn may be no larger than the angle between the vectors, which excludes an extra twist
    // about the target.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c[0], c[1]), 0.02f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, InverseAndMultiplyOrder) {
  const Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 5, 80);
  EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity()));
  // a * b applies b first.
  const Vector3 v(0.5f, -1, 2);
  // a and b turn about different axes, so swapping them gives another result and would fail here.
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  // Not unit: the inverse still undoes it.
  const Quaternion scaled(a.x * 2, a.y * 2, a.z * 2, a.w * 2);
  EXPECT_TRUE(
      SameRotation(Quaternion::Normalize(scaled * Quaternion::Inverse(scaled)), Quaternion::identity()));
}

TEST(QuaternionTest, EqualityUsesDot) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // The dot product of two unit quaternions is the cosine of half the angle between them. At
  // 0.0001 degrees it is 1 to float precision; at 0.5 degrees it is cos(0.25), about 0.99999, and
  // that already counts as different.
  EXPECT_EQ(q, Quaternion::Euler(10.0001f, 20, 30));
  EXPECT_NE(q, Quaternion::Euler(10.5f, 20, 30));
  // q and -q are the same rotation but compare unequal, as in the engine.
  EXPECT_NE(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
  // Angle has to ignore the sign that == respects: a dot product of -1 taken as it is would read
  // as 360 degrees.
  EXPECT_FLOAT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
}

TEST(QuaternionTest, AngleBetweenRotations) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // Subtracting the yaws gives 340, but the short way round is 20. The result cannot exceed 180.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 180, 0)), 180.0f, 1e-3f);
}

struct InterpCase {
  float t;
  float expectedYaw;  // of the result, for a = yaw 0, b = yaw 90
};

class QuaternionInterpolation : public testing::TestWithParam<InterpCase> {};

TEST_P(QuaternionInterpolation, ClampedLerpAndSlerp) {
  const auto [t, yaw] = GetParam();
  const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  // Slerp turns at a constant rate, so t = 0.25 gives 22.5. Lerp mixes components along a chord
  // and would be at about 21.6 there, which is why the block below skips that row.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, t), Quaternion::Euler(0, yaw, 0)));
  // Lerp agrees at the ends and the middle (symmetry) and is normalised.
  if (yaw == 0 || yaw == 45 || yaw == 90) {
    const Quaternion l = Quaternion::Lerp(a, b, t);
    EXPECT_TRUE(SameRotation(l, Quaternion::Euler(0, yaw, 0)));
    // Without normalising, the mix halfway would have a squared length of about 0.85.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(T, QuaternionInterpolation,
                         testing::Values(InterpCase{-1, 0}, InterpCase{0, 0}, InterpCase{0.25f, 22.5f},
                                         InterpCase{0.5f, 45}, InterpCase{1, 90}, InterpCase{2, 90}));

TEST(QuaternionTest, UnclampedAndShortestPath) {
  const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  // Unclamped factors carry on past the ends: 1.5 * 90 = 135 and -0.5 * 90 = -45.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 135, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LerpUnclamped(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // b written with the opposite sign: still the short way round (45, not 225).
  const Quaternion nb(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Yaw 10 to yaw 350 goes through 0.
  EXPECT_TRUE(
      SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f), a));
}

// The last argument is the largest step in degrees. A step longer than the 90 that remain lands on
// b itself, and EXPECT_EQ demands the same sign as well as the same rotation.
TEST(QuaternionTest, RotateTowards) {
  const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 500), b);
  EXPECT_EQ(Quaternion::RotateTowards(b, b, 5), b);
}

TEST(QuaternionTest, NormalizeZeroGivesIdentity) {
  // Dividing by a zero length would give NaN, so zero input maps to the identity.
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
  const Quaternion n = Quaternion::Normalize({0, 0, 0, 3});
  EXPECT_FLOAT_EQ(n.w, 1.0f);
  // The length is sqrt(4) = 2, so each part becomes 0.5. The member form changes q in place, while
  // the static one returns its result.
  Quaternion q(1, 1, 1, 1);
  q.Normalize();
  EXPECT_FLOAT_EQ(q.x, 0.5f);
}

}  // namespace
}  // namespace engine
