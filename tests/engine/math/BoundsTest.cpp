/*
 * Checks an axis-aligned box, held as a center and half-sizes, and the ray that is cast against
 * it. The box tests share one fixture box, so expected corners, gaps and hit distances can be
 * worked out by hand from its span. GoogleTest builds the fixture anew for each test, so a test
 * that grows the box does not disturb the others. The last test covers the ray alone, whose
 * unit-length direction lets hit distances read as world units.
 */
#include "engine/math/Bounds.h"

#include "engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using mathtest::Near;

class BoundsTest : public testing::Test {
 protected:
  // The box from (0, 0, 0) to (2, 4, 6).
  Bounds box{{1, 2, 3}, {2, 4, 6}};
};

TEST_F(BoundsTest, SizeMinMax) {
  EXPECT_EQ(box.extents, Vector3(1, 2, 3));
  EXPECT_EQ(box.size(), Vector3(2, 4, 6));
  EXPECT_EQ(box.min(), Vector3(0, 0, 0));
  EXPECT_EQ(box.max(), Vector3(2, 4, 6));
  Bounds b;
  // The center is the midpoint and the extents are half the span: on x, (-1 + 3) / 2 = 1 and (3 +
  // 1) / 2 = 2.
  b.SetMinMax({-1, -1, -1}, {3, 1, 1});
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  EXPECT_EQ(b.extents, Vector3(2, 1, 1));
}

TEST_F(BoundsTest, EncapsulateAndExpand) {
  box.Encapsulate(Vector3(-1, 5, 3));
  EXPECT_EQ(box.min(), Vector3(-1, 0, 0));
  EXPECT_EQ(box.max(), Vector3(2, 5, 6));
  // The second constructor argument is the full size, so this box spans 9 to 11 on x and -1 to 1
  // on y and z.
  box.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(box.max(), Vector3(11, 5, 6));
  EXPECT_EQ(box.min(), Vector3(-1, -1, -1));
  Bounds b({0, 0, 0}, {2, 2, 2});
  // The amount is added to the full size, not to each side: 2 + 2 = 4.
  b.Expand(2.0f);
  EXPECT_EQ(b.size(), Vector3(4, 4, 4));
  b.Expand(Vector3(0, 2, 0));
  EXPECT_EQ(b.size(), Vector3(4, 6, 4));
}

TEST_F(BoundsTest, ContainsIncludesFaces) {
  const struct {
    Vector3 p;
    bool inside;
  } cases[] = {{{1, 2, 3}, true},
               {{0, 0, 0}, true},
               {{2, 4, 6}, true},
               {{2.01f, 2, 3}, false},
               {{1, -0.01f, 3}, false}};
  for (const auto& c : cases) EXPECT_EQ(box.Contains(c.p), c.inside) << c.p;
}

TEST_F(BoundsTest, Intersects) {
  EXPECT_TRUE(box.Intersects(Bounds({3, 2, 3}, {2, 2, 2})));      // touching faces
  EXPECT_FALSE(box.Intersects(Bounds({3.1f, 2, 3}, {2, 2, 2})));  // gap of 0.1
  EXPECT_TRUE(box.Intersects(Bounds({1, 2, 3}, {0.1f, 0.1f, 0.1f})));
  // On z this box spans 8 to 10, past the fixture's end at 6; overlap on x and y alone is not
  // enough.
  EXPECT_FALSE(box.Intersects(Bounds({1, 2, 9}, {2, 2, 2})));
}

TEST_F(BoundsTest, IntersectRay) {
  float d = 0;
  EXPECT_TRUE(box.IntersectRay(Ray({1, 2, -10}, Vector3::forward()), d));
  EXPECT_NEAR(d, 10.0f, 1e-5f);
  EXPECT_TRUE(box.IntersectRay(Ray({-3, 2, 3}, {2, 0, 0}), d));  // direction normalised by the ray
  EXPECT_NEAR(d, 3.0f, 1e-5f);
  EXPECT_FALSE(box.IntersectRay(Ray({1, 2, -10}, Vector3::back())));     // box behind
  EXPECT_FALSE(box.IntersectRay(Ray({5, 2, -10}, Vector3::forward())));  // parallel, outside
  // On reaching x = 0 the ray is already at y = 5.1, above the top at 4, and still rising.
  EXPECT_FALSE(box.IntersectRay(Ray({-1, 5, 3}, {1, 0.1f, 0})));
  // From inside: hit, with the distance back to the entry face.
  EXPECT_TRUE(box.IntersectRay(Ray({1, 2, 3}, Vector3::forward()), d));
  EXPECT_NEAR(d, -3.0f, 1e-5f);
  // Diagonal ray through a corner region.
  EXPECT_TRUE(box.IntersectRay(Ray({-1, -1, -1}, {1, 1, 1}), d));
  EXPECT_NEAR(d, std::sqrt(3.0f), 1e-4f);
}

TEST_F(BoundsTest, ClosestPointAndSqrDistance) {
  EXPECT_EQ(box.ClosestPoint({1, 2, 3}), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(box.SqrDistance({1, 2, 3}), 0.0f);
  EXPECT_EQ(box.ClosestPoint({5, 2, 3}), Vector3(2, 2, 3));
  EXPECT_FLOAT_EQ(box.SqrDistance({5, 2, 3}), 9.0f);
  EXPECT_EQ(box.ClosestPoint({-1, -2, 8}), Vector3(0, 0, 6));
  EXPECT_FLOAT_EQ(box.SqrDistance({-1, -2, 8}), 1 + 4 + 4);
}

TEST(RayTest, NormalisesDirection) {
  const Ray r({1, 0, 0}, {0, 0, 5});
  EXPECT_EQ(r.direction, Vector3::forward());
  EXPECT_EQ(r.GetPoint(2.5f), Vector3(1, 0, 2.5f));
  EXPECT_EQ(Ray({}, Vector3::zero()).direction, Vector3::zero());
}

}  // namespace
}  // namespace engine
