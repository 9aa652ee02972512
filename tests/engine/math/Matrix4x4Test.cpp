/*
 * Checks 4x4 matrices: storage layout, composition and decomposition of transforms, inverses,
 * projections and look-at. One table of position, Euler angles and scale drives three tests, which
 * compare the matrix with the same steps done by quaternion and vector math, invert it, and take
 * it apart again. Projection expectations are worked out by hand. Object transforms treat +z as
 * forward while the projections look along -z, so the signs of z differ between the two groups.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  // Compares the raw storage, so a reported index i means row i % 4 of column i / 4.
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > tol)
      return testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
  return testing::AssertionSuccess();
}

TEST(Matrix4x4Test, LayoutIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // Element (row, column) is stored at column * 4 + row, so the translation in column 3 takes up
  // slots 12 to 14.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
  EXPECT_FALSE(t.isIdentity());
  Matrix4x4 s;
  s.SetRow(1, {1, 2, 3, 4});
  EXPECT_EQ(s(1, 2), 3.0f);
  // Row 1 must come back as column 1; reading it back as a row would not show that the elements
  // had moved.
  EXPECT_EQ(s.transpose().GetColumn(1), Vector4(1, 2, 3, 4));
}

struct TrsCase {
  Vector3 pos;
  Vector3 euler;
  Vector3 scale;
};

class Matrix4x4Trs : public testing::TestWithParam<TrsCase> {};

TEST_P(Matrix4x4Trs, TransformsAsTranslateRotateScale) {
  const TrsCase& c = GetParam();
  const Quaternion rot = Quaternion::Euler(c.euler);
  const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
  // The components differ in size and sign, so a swapped axis or a lost sign changes the result.
  const Vector3 p(0.7f, -1.2f, 2.5f);
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.pos + rot * Vector3::Scale(c.scale, p)));
  EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
  // A direction is scaled and rotated but not translated.
  EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(c.scale, p)));
  EXPECT_TRUE(
      NearMatrix(m, Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale)));
}

TEST_P(Matrix4x4Trs, InverseRoundTrip) {
  const TrsCase& c = GetParam();
  const Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
  const Matrix4x4 inv = m.inverse();
  // Both orders are checked, since matrix products do not commute in general.
  EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity()));
  EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity()));
  const Vector3 p(3, -4, 5);
  EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
  // Rotation and translation leave the determinant alone, so it is the product of the scales: 0.1
  // * 1 * 10 = 1, and -1 for the mirrored row.
  EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
}

TEST_P(Matrix4x4Trs, DecomposesRotationAndScale) {
  const TrsCase& c = GetParam();
  if (c.scale.x < 0 || c.scale.y < 0 || c.scale.z < 0)
    GTEST_SKIP() << "mirrored: the decomposition is not unique";
  const Quaternion rot = Quaternion::Euler(c.euler);
  const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
  // The scale has to be divided out of the axes before a rotation can be read, which the uneven
  // scales in the table put to the test.
  EXPECT_TRUE(SameRotation(m.rotation(), rot, 0.05f));
  EXPECT_TRUE(Near(m.lossyScale(), c.scale));
}

INSTANTIATE_TEST_SUITE_P(Table, Matrix4x4Trs,
                         testing::Values(TrsCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                         TrsCase{{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
                                         TrsCase{{-5, 0, 10}, {0, 90, 0}, {2, 3, 4}},
                                         TrsCase{{0.5f, -7, 2}, {-80, 200, 15}, {0.1f, 1, 10}},
                                         TrsCase{{3, 3, 3}, {10, 20, 30}, {-1, 1, 1}}));

// In a * b the right-hand matrix acts on the point first. Both matrices rotate and translate, so
// swapping them would give another point.
TEST(Matrix4x4Test, ProductOrderAppliesRightFirst) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one());
  const Matrix4x4 b = Matrix4x4::TRS({0, 2, 0}, Quaternion::Euler(45, 0, 0), {2, 2, 2});
  const Vector3 p(1, 2, 3);
  EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p))));
  // With w = 1 the translation column is added in full.
  const Vector4 h = a * Vector4(p, 1.0f);
  EXPECT_TRUE(Near(h.xyz(), a.MultiplyPoint3x4(p)));
}

TEST(Matrix4x4Test, SingularInverseIsZero) {
  // Flattening y makes the determinant zero, so no inverse exists; the zero matrix is returned in
  // place of infinities.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
  EXPECT_EQ(Matrix4x4::zero().inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4Test, GeneralInverse) {
  Matrix4x4 m;
  const float values[16] = {2, 0, 1, 0, 1, 3, 0, 1, 0, 1, 4, 0, 1, 0, 0, 5};
  // Filled in storage order, so each group of four values is a column. The bottom row becomes (0,
  // 1, 0, 5), which an inverse that assumes (0, 0, 0, 1) would get wrong.
  for (int i = 0; i < 16; ++i) m.m[i] = values[i];
  EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity()));
}

TEST(Matrix4x4Test, PerspectiveHandValues) {
  // fov 90 (cot = 1), aspect 2, near 1, far 3.
  const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 3);
  // Entries not set below count on the default matrix being zero, including the bottom-right one.
  Matrix4x4 expected;
  // cot(45) / aspect = 1 / 2.
  expected(0, 0) = 0.5f;
  expected(1, 1) = 1.0f;
  expected(2, 2) = -2.0f;  // (far + near) / (near - far)
  expected(2, 3) = -3.0f;  // 2 near far / (near - far)
  expected(3, 2) = -1.0f;
  EXPECT_TRUE(NearMatrix(p, expected, 1e-6f));
  // The near plane maps to z = -1 and the far plane to +1 (GL clip space), looking along -z.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-6f);
  // MultiplyPoint divides by w: z is -2 * -3 - 3 = 3 and w is 3, giving 1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -3}).z, 1.0f, 1e-6f);
  // The top edge of the 90 degree frustum is y = 1 at distance 1.
  EXPECT_NEAR(p.MultiplyPoint({0, 2, -2}).y, 1.0f, 1e-6f);
  EXPECT_NEAR(p.MultiplyPoint({4, 0, -2}).x, 1.0f, 1e-6f);
  // 60 degrees: cot(30) = sqrt(3).
  EXPECT_NEAR(Matrix4x4::Perspective(60, 1, 0.3f, 1000)(1, 1), 1.7320508f, 1e-5f);
}

TEST(Matrix4x4Test, OrthoMapsBoxToClipCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
  // Near and far are distances along -z, so the near plane at 0.5 sits at z = -0.5.
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -0.5f}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -10}), {1, 1, 1}));
  // Depth is linear here, so the halfway distance (0.5 + 10) / 2 = 5.25 maps to 0.
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -5.25f}), {0, 0, 0}));
}

TEST(Matrix4x4Test, LookAtPlacesObject) {
  const Matrix4x4 m = Matrix4x4::LookAt({1, 0, 0}, {1, 0, 10}, Vector3::up());
  // The target lies straight along +z, so there is no turn and the point is just moved by the
  // position.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward()), {1, 0, 1}));
  const Matrix4x4 side = Matrix4x4::LookAt({}, {5, 0, 0}, Vector3::up());
  // The object's +z axis turns to face the target, here +x, while up stays up.
  EXPECT_TRUE(Near(side.MultiplyVector(Vector3::forward()), {1, 0, 0}));
  EXPECT_TRUE(Near(side.MultiplyVector(Vector3::up()), {0, 1, 0}));
}

}  // namespace
}  // namespace engine
