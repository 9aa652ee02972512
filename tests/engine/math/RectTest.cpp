/*
 * Checks a rectangle stored as a corner plus a size, where the size may be negative. The tests fix
 * which edges stay put when one is moved, which edges count as inside, and how points map to
 * fractions of the rectangle.
 */
#include "engine/math/Rect.h"

#include "engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, EdgesCentreAndMinMax) {
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.xMin(), 10.0f);
  EXPECT_EQ(r.xMax(), 40.0f);
  EXPECT_EQ(r.yMin(), 20.0f);
  EXPECT_EQ(r.yMax(), 60.0f);
  EXPECT_EQ(r.center(), Vector2(25, 40));
  EXPECT_EQ(r.size(), Vector2(30, 40));
  EXPECT_EQ(r.position(), Vector2(10, 20));
  EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
  EXPECT_EQ(Rect(Vector2(10, 20), Vector2(30, 40)), r);
  // An inverted rect reports its real edges.
  const Rect inv(40, 60, -30, -40);
  EXPECT_EQ(inv.xMin(), 10.0f);
  EXPECT_EQ(inv.yMax(), 60.0f);
}

TEST(RectTest, SettersKeepTheOppositeEdge) {
  Rect r(10, 20, 30, 40);
  // Moving the left edge from 10 to 0 keeps the right one at 40, so the width grows from 30 to 40.
  // SetCenter below keeps the size instead: 0 - 40 / 2 = -20.
  r.SetXMin(0);
  EXPECT_EQ(r, Rect(0, 20, 40, 40));
  r.SetYMax(100);
  EXPECT_EQ(r, Rect(0, 20, 40, 80));
  r.SetCenter({0, 0});
  EXPECT_EQ(r, Rect(-20, -40, 40, 80));
}

TEST(RectTest, ContainsHasExclusiveMaxEdges) {
  const Rect r(0, 0, 10, 10);
  const struct {
    Vector2 p;
    bool inside;
  } cases[] = {{{0, 0}, true},   {{5, 5}, true},   {{9.99f, 9.99f}, true},
               {{10, 5}, false}, {{5, 10}, false}, {{-0.01f, 5}, false}};
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
  EXPECT_TRUE(r.Contains(Vector3(5, 5, 99)));
  // A size of -10 from (10, 10) covers 0 to 10 on both axes, yet the point inside is accepted only
  // when the second argument is true.
  const Rect inv(10, 10, -10, -10);
  EXPECT_FALSE(inv.Contains(Vector2(5, 5)));
  EXPECT_TRUE(inv.Contains(Vector2(5, 5), true));
}

TEST(RectTest, Overlaps) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // shared edge only
  EXPECT_FALSE(r.Overlaps(Rect(0, 11, 5, 5)));
  EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));  // inside
  EXPECT_TRUE(Rect(2, 2, 1, 1).Overlaps(r));
  EXPECT_TRUE(r.Overlaps(Rect(8, 8, -4, -4), true));
}

TEST(RectTest, NormalizedPoints) {
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 0.25f}), Vector2(25, 30));
  EXPECT_EQ(Rect::PointToNormalized(r, {25, 30}), Vector2(0.5f, 0.25f));
  // The raw fractions are (100 - 10) / 30 = 3 and (-100 - 20) / 40 = -3, clamped to 1 and 0.
  EXPECT_EQ(Rect::PointToNormalized(r, {100, -100}), Vector2(1, 0));
}

}  // namespace
}  // namespace engine
