/*
 * Checks the plane geometry behind the animals' movement with plain values and no scene. Lines are
 * built from short texts such as "y=2x+1(0,1)", then intersected, mirrored and measured with their
 * intervals. Further tests cover headings, which run clockwise from +y in degrees, the wander step
 * built on them, and the parabola and Bezier helpers that produce curved paths. Several helpers
 * return results through reference arguments, so the tests declare those variables first and read
 * them after the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "animals/Line.h"
#include "animals/Matrix2x2.h"
#include "animals/MyTools.h"

using engine::Vector2;

namespace {

// Stands for an unbounded end of an interval, and also for the slope of a vertical line.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct ParseCase {
  const char* text;
  bool vertical;
  // For a vertical line k is infinite and b holds the x position: "x=5" gives b = 5.
  float k, b;
  float lo, hi;  // x-interval, or y-interval for a vertical line
  bool loClosed, hiClosed;
  // A line without bounds on either side is straight, one with a single bound is a ray, and a
  // segment is neither.
  bool straight, ray;
};

class LineParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LineParseTest, ReadsEquationAndInterval) {
  const ParseCase& c = GetParam();
  const Line line(c.text);
  EXPECT_EQ(line.isVertical, c.vertical);
  // Exact comparison works because the numbers in the table, such as 0.5 and -2.25, have exact
  // binary forms, and infinity equals itself.
  EXPECT_EQ(line.k, c.k);
  EXPECT_EQ(line.b, c.b);
  EXPECT_EQ(line.stright_line, c.straight);
  EXPECT_EQ(line.ray, c.ray);
  // A vertical line has one x, so its interval limits y and is stored in y1 and y2.
  const float lo = c.vertical ? line.y1 : line.x1;
  const float hi = c.vertical ? line.y2 : line.x2;
  EXPECT_EQ(lo, c.lo);
  EXPECT_EQ(hi, c.hi);
  EXPECT_EQ(c.vertical ? line.y1equal : line.x1equal, c.loClosed);
  EXPECT_EQ(c.vertical ? line.y2equal : line.x2equal, c.hiClosed);
  // The interval the line does not use keeps its defaults.
  EXPECT_EQ(c.vertical ? line.x1 : line.y1, 0.0f);
  EXPECT_EQ(c.vertical ? line.x2 : line.y2, 0.0f);
}

// In the texts * is an unbounded end, a missing interval means unbounded on both sides, and a
// negative constant is written after the plus sign, as in "+-3". "y=3" has no x term and gets
// slope 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, LineParseTest,
    ::testing::Values(ParseCase{"y=3", false, 0, 3, -kInf, kInf, false, false, true, false},
                      ParseCase{"x=5(-*,2)", true, kInf, 5, -kInf, 2, false, false, false, true},
                      ParseCase{"y=2x+-3[1,4)", false, 2, -3, 1, 4, true, false, false, false},
                      ParseCase{" y = -1x + 0.5 ( -* , * ) ", false, -1, 0.5f, -kInf, kInf, false, false, true, false},
                      ParseCase{"y=1x+0(0,*)", false, 1, 0, 0, kInf, false, false, false, true},
                      ParseCase{"y=1x+0(0,1)", false, 1, 0, 0, 1, false, false, false, false},
                      ParseCase{"y=0.5x+1(-*,3]", false, 0.5f, 1, -kInf, 3, false, true, false, true},
                      ParseCase{"y=0.5x+1(2,3]", false, 0.5f, 1, 2, 3, false, true, false, false},
                      ParseCase{"y=0.5x+1[2,*)", false, 0.5f, 1, 2, kInf, true, false, false, true},
                      ParseCase{"x=-2.25", true, kInf, -2.25f, -kInf, kInf, false, false, true, false},
                      ParseCase{"y=4[-1.5,2.5]", false, 0, 4, -1.5f, 2.5f, true, true, false, false}));

// Such a text is accepted without an exception, unlike the malformed ones below, and none of the
// three kind flags is set.
TEST(LineParse, TextWithoutXOrYKeepsDefaults) {
  const Line line("3=4");
  EXPECT_FALSE(line.stright_line || line.ray || line.isVertical);
  EXPECT_EQ(line.k, 0.0f);
  EXPECT_EQ(line.b, 0.0f);
}

TEST(LineParse, MalformedTextsAreRefused) {
  // Among these, an unbounded end can't be closed, so "[-*" and "*]" are refused. "1e400" is
  // beyond the range of float, and text after the closing bracket is an error too.
  for (const char* text : {"y", "y3", "y=", "y=abc", "y=2x3", "y=2x+", "y=2x+1(0,1", "y=2x+1(0;1)", "x=1[-*,2]",
                           "y=1x+1(0,*]", "y=1(0,1)junk", "y=1x+1(,1)", "x=1e400", "y=2x+1[a,b]"}) {
    std::string error;
    // TryParse reports the reason through error, while the constructor throws for the same text.
    // Both ways in must refuse the same inputs.
    EXPECT_FALSE(Line::TryParse(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_THROW(Line{text}, std::invalid_argument) << text;
  }
}

TEST(LineParse, TextFormForDiagnostics) {
  EXPECT_EQ(Line("y=3").ToString(), "y = 3   (-Infinity , Infinity)");
  EXPECT_EQ(Line("y=2x+-3[1,4)").ToString(), "y = 2x +-3   [1 , 4)");
  // In these cases the unbounded end of a sloped ray prints as *, while a full line and a vertical
  // ray print Infinity.
  EXPECT_EQ(Line("y=2x+1(-*,4]").ToString(), "y = 2x +1   (-* , 4]");
  EXPECT_EQ(Line("y=2x+1[0,*)").ToString(), "y = 2x +1   [0 , *)");
  EXPECT_EQ(Line("x=5(-*,2)").ToString(), "x = 5   (-Infinity , 2)");
}

struct JoinCase {
  const char* a;
  const char* b;
  LineJoinState result;
  // Where the lines cross outside an interval this is still the crossing point; for parallel or
  // equal lines it is (0, 0).
  Vector2 point;
};

class LineJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(LineJoinTest, IntersectsWithIntervals) {
  const JoinCase& c = GetParam();
  // The starting value 9 shows that both outputs are written in each case, even when the lines
  // don't join.
  Vector2 point{9, 9}, anyway{9, 9};
  EXPECT_EQ(MyTools::LineJoin(Line(c.a), Line(c.b), point, anyway), c.result);
  EXPECT_FLOAT_EQ(point.x, c.point.x);
  EXPECT_FLOAT_EQ(point.y, c.point.y);
  EXPECT_FLOAT_EQ(anyway.x, c.point.x);
  EXPECT_FLOAT_EQ(anyway.y, c.point.y);
  // The order of the two lines does not matter.
  EXPECT_EQ(MyTools::LineJoin(Line(c.b), Line(c.a), point, anyway), c.result);
}

// The lines y = x and y = -x + 1 cross at (0.5, 0.5). An interval (0,0.5) leaves that point out
// and (0,0.5] takes it in. For x=2 the interval limits y, so "x=2(3,*)" misses the crossing at y =
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineJoinTest,
    ::testing::Values(JoinCase{"x=1", "x=1", LineJoinState::stack, {0, 0}},
                      JoinCase{"x=1", "x=2", LineJoinState::not_join, {0, 0}},
                      JoinCase{"y=1x+1", "y=1x+2", LineJoinState::not_join, {0, 0}},
                      JoinCase{"y=1x+1", "y=1x+1(0,1)", LineJoinState::stack, {0, 0}},
                      JoinCase{"y=1x+0(0,1)", "y=-1x+1", LineJoinState::join, {0.5f, 0.5f}},
                      JoinCase{"y=1x+0(0,0.5)", "y=-1x+1", LineJoinState::not_join, {0.5f, 0.5f}},
                      JoinCase{"y=1x+0(0,0.5]", "y=-1x+1", LineJoinState::join, {0.5f, 0.5f}},
                      // Equal ends are closed only when both are.
                      JoinCase{"y=1x+0(0,0.5]", "y=-1x+1(0,0.5)", LineJoinState::not_join, {0.5f, 0.5f}},
                      JoinCase{"y=1x+0[0.5,1)", "y=-1x+1[0.5,2)", LineJoinState::join, {0.5f, 0.5f}},
                      JoinCase{"x=2(0,*)", "y=1x+0", LineJoinState::join, {2, 2}},
                      JoinCase{"x=2(3,*)", "y=1x+0", LineJoinState::not_join, {2, 2}},
                      JoinCase{"x=2", "y=1x+0(-*,2)", LineJoinState::not_join, {2, 2}},
                      JoinCase{"x=2[1,2]", "y=1x+0[2,5]", LineJoinState::join, {2, 2}},
                      JoinCase{"x=0", "y=4", LineJoinState::join, {0, 4}}));

TEST(PointLine, DistanceAndMirror) {
  // The foot of the perpendicular from the origin is (-1, 1), and going the same way again gives
  // (-2, 2).
  const Vector2 m = MyTools::PointLineSymmetry(Line("y=1x+2"), {0, 0});
  EXPECT_FLOAT_EQ(m.x, -2);
  EXPECT_FLOAT_EQ(m.y, 2);
  const Vector2 v = MyTools::PointLineSymmetry(Line("x=3"), {0, 0});
  EXPECT_FLOAT_EQ(v.x, 6);
  EXPECT_FLOAT_EQ(v.y, 0);
  // The interval is ignored when mirroring: x = 4 lies outside (5,6), yet y becomes 2 * -1 - 2 =
  // -4. The distance to "x=3(0,1)" below ignores it too.
  const Vector2 h = MyTools::PointLineSymmetry(Line("y=-1(5,6)"), {4, 2});
  EXPECT_FLOAT_EQ(h.x, 4);
  EXPECT_FLOAT_EQ(h.y, -4);
  EXPECT_FLOAT_EQ(MyTools::PointLineLength(Line("y=1x+2"), {0, 0}), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(MyTools::PointLineLength(Line("x=3(0,1)"), {-1, 7}), 4);
  EXPECT_FLOAT_EQ(MyTools::PointLineLength(Line("y=2"), {5, -1}), 3);
}

TEST(Angles, ClampAndHalfTurn) {
  EXPECT_FLOAT_EQ(MyTools::ClampAngle(370), 10);
  EXPECT_FLOAT_EQ(MyTools::ClampAngle(-90), 270);
  // The result lies from 0 up to but not including 360.
  EXPECT_FLOAT_EQ(MyTools::ClampAngle(360), 0);
  EXPECT_TRUE(MyTools::AngleDown(10, 10));
  // True when the second angle lies within the half turn clockwise from the first, both ends
  // included. From 10 that reaches 190; from 300 it passes north and reaches 120.
  EXPECT_TRUE(MyTools::AngleDown(10, 190));
  EXPECT_FALSE(MyTools::AngleDown(10, 191));
  EXPECT_TRUE(MyTools::AngleDown(300, 350));
  EXPECT_TRUE(MyTools::AngleDown(300, 120));
  EXPECT_FALSE(MyTools::AngleDown(300, 121));
  EXPECT_FALSE(MyTools::AngleDown(300, 299));
}

struct GetMaxCase {
  Vector2 enemy;
  float anglenow, range;
  // Turns the wanted heading round by 180 degrees, towards the player.
  bool inverse;
  float expected;
};

class GetMaxTest : public ::testing::TestWithParam<GetMaxCase> {};

TEST_P(GetMaxTest, LimitsTheHeadingToTheWindow) {
  const GetMaxCase& c = GetParam();
  // The heading may lie within anglenow plus or minus range, so 0 and 10 allow 350 to 10 through
  // north. A bearing outside is replaced by the edge on its side: 90 gives 10 and 270 gives 350.
  EXPECT_NEAR(MyTools::GetMax(c.enemy, {0, 0}, c.anglenow, c.range, c.inverse), c.expected, 1e-3f);
}

// The enemy's bearing from the player at the origin is the heading away from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetMaxTest,
    ::testing::Values(GetMaxCase{{1, 1}, 45, 10, false, 45},      // inside
                      GetMaxCase{{1, 1}, 35, 10, false, 45},      // on the upper edge
                      GetMaxCase{{1, 1}, 55, 10, false, 45},      // on the lower edge
                      GetMaxCase{{-1, 10}, 0, 10, false, 354.2894f},  // window 350..10 across north
                      GetMaxCase{{1, 0}, 0, 10, false, 10},       // 90: clockwise ahead, upper edge
                      GetMaxCase{{-1, 0}, 0, 10, false, 350},     // 270: counter-clockwise, lower edge
                      GetMaxCase{{1, 0}, 0, 10, true, 350},       // towards the player: 270
                      GetMaxCase{{0, -1}, 0, 10, false, 10}));    // 180: the half turn's end counts as ahead

TEST(WanderStep, TurnFractionAndDirection) {
  // The enemy stands due north of the player and faces heading 90, so each expected point is (0,
  // 40) plus 5 units along the new heading.
  const Vector2 player{0, 0};
  const Vector2 enemy{0, 40};
  const Vector2 facingEast{1, 0};
  // Fraction 0 keeps the heading east.
  Vector2 p = MyTools::GetWanderPosition(Dir::run_away, 30, 5, 0, player, enemy, facingEast);
  EXPECT_NEAR(p.x, 5, 1e-4f);
  EXPECT_NEAR(p.y, 40, 1e-4f);
  // Fraction 1 turns fully to the limited target: away from the player is 0°, limited to 90 - 30 = 60°.
  p = MyTools::GetWanderPosition(Dir::run_away, 30, 5, 1, player, enemy, facingEast);
  EXPECT_NEAR(p.x, 5 * std::sin(60 * 3.14159265f / 180), 1e-4f);
  EXPECT_NEAR(p.y, 40 + 5 * std::cos(60 * 3.14159265f / 180), 1e-4f);
  // Towards the player is 180°, limited to 120°.
  p = MyTools::GetWanderPosition(Dir::get_close, 30, 5, 1, player, enemy, facingEast);
  EXPECT_NEAR(p.x, 5 * std::sin(120 * 3.14159265f / 180), 1e-4f);
  EXPECT_NEAR(p.y, 40 + 5 * std::cos(120 * 3.14159265f / 180), 1e-4f);
  // Across north the shorter way: heading 350, target 10 (away from a player due south).
  p = MyTools::GetWanderPosition(Dir::run_away, 30, 1, 0.5f, {0, -100}, {0, 0},
                                 {std::sin(350 * 3.14159265f / 180), std::cos(350 * 3.14159265f / 180)});
  // The enemy is at the origin, so the bearing of p is the new heading. Half of the 20 degree turn
  // gives 355; turning the long way would give 180.
  EXPECT_NEAR(MyTools::Bearing(p), 355, 1e-2f);
}

TEST(Matrix2x2Test, IndexersAndProduct) {
  const Matrix2x2 m(1, 2, 3, 4);
  // Square brackets count from 0 along the rows, while round brackets take row and column counted
  // from 1.
  EXPECT_EQ(m[0], 1);
  EXPECT_EQ(m[3], 4);
  EXPECT_EQ(m(1, 2), 2);
  EXPECT_EQ(m(2, 1), 3);
  const Vector2 v = m * Vector2(1, 1);
  EXPECT_EQ(v.x, 3);
  EXPECT_EQ(v.y, 7);
}

TEST(Parabola, CoefficientsAndLength) {
  float a = 0, b = 0;
  // The curve is y = a * x * x + b with slope 1 at (-2, 0). From 2 * a * -2 = 1 comes a = -0.25,
  // and b = 0.25 * 4 = 1.
  MyTools::GetQuadraticEquation(1, {-2, 0}, a, b);
  EXPECT_FLOAT_EQ(a, -0.25f);
  EXPECT_FLOAT_EQ(b, 1);
  // At x = 0 this curve has slope 0 whatever a is, so slope 1 has no solution there.
  EXPECT_THROW(MyTools::GetQuadraticEquation(1, {0, 0}, a, b), std::invalid_argument);
  // The last argument is half the width: the length is taken from -3 to 3, which is 6 on a flat
  // curve.
  EXPECT_FLOAT_EQ(MyTools::GetEquationLength(0, 0, 0.05f, 3), 6);
  // A gentle arch is a little longer than its chord of 4.
  const float arch = MyTools::GetEquationLength(a, b, 0.05f, 2);
  // The exact length of this arch is about 4.59.
  EXPECT_GT(arch, 4.0f);
  EXPECT_LT(arch, 4.8f);
}

TEST(CurvedLeg, LeavesAlongTheCurrentDirectionAndEndsAtTheTarget) {
  std::vector<Vector2> points;
  const Vector2 start{0, 0}, target{10, 0};
  // The 20 is the number of points per unit of path, so neighbours are about 0.05 apart.
  MyTools::AddPointByQuadradicEquation(start, {1, 1}, target, 20, points);
  ASSERT_GT(points.size(), 150u);
  // The last point must equal the target exactly, with no rounding left over from the curve.
  EXPECT_EQ(points.back().x, target.x);
  EXPECT_EQ(points.back().y, target.y);
  // The first step heads off at 45° to the chord, to the side nowDir points to.
  const Vector2 first = points.front();
  EXPECT_GT(first.y, 0.0f);
  EXPECT_NEAR(std::atan2(first.y, first.x) * 180 / 3.14159265f, 45, 3);
  // Points are close together all the way.
  for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(Vector2::Distance(points[i - 1], points[i]), 0.1f);

  // Heading the other way bends to the other side.
  points.clear();
  MyTools::AddPointByQuadradicEquation(start, {1, -1}, target, 20, points);
  EXPECT_LT(points.front().y, 0.0f);

  // Straight along the chord: a straight line.
  points.clear();
  MyTools::AddPointByQuadradicEquation(start, {1, 0}, target, 10, points);
  // 10 units at 10 points per unit.
  EXPECT_EQ(points.size(), 100u);
  for (const Vector2& p : points) EXPECT_NEAR(p.y, 0, 1e-4f);

  // With start and target equal there is no chord to give the curve a direction.
  EXPECT_THROW(MyTools::AddPointByQuadradicEquation(start, {1, 0}, start, 10, points), std::invalid_argument);
}

TEST(CurvedLeg, ShortLegIsOnlyTheTarget) {
  std::vector<Vector2> points;
  // The chord of 0.01 is shorter than the spacing of 0.1, so no point fits in between. The current
  // direction, at a right angle to the chord, has no effect here.
  MyTools::AddPointByQuadradicEquation({0, 0}, {0, 1}, {0.01f, 0}, 10, points);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_FLOAT_EQ(points[0].x, 0.01f);
}

TEST(Bezier, KeepsTheFirstHeight) {
  // Halfway, the weights are 0.25, 0.5 and 0.25, which gives x = 1 and z = 0.5. The same weights
  // would give y = 6, but the height is taken from the first point.
  const engine::Vector3 p = MyTools::BesselPoint({0, 5, 0}, {1, 9, 1}, {2, 1, 0}, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 5);
  EXPECT_FLOAT_EQ(p.z, 0.5f);
}

}  // namespace
