/*
 * Supplies the stateless plane geometry for animal movement: headings, line intersections and
 * mirrors, and curved legs. GetWanderPosition takes a limited heading from GetMax and blends
 * towards it by the shorter turn. AddPointByQuadradicEquation builds a parabola over the chord in
 * a local frame, measures it to choose the number of points, and maps them back through
 * GetNewSpacePosition. Headings run clockwise from the second axis, while the rotation for curves
 * is a usual counterclockwise angle in radians, so the two must not be mixed.
 */
#include "animals/MyTools.h"

#include <cmath>
#include <stdexcept>

#include "animals/Matrix2x2.h"
#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// Whether v lies in the interval, each end open or closed.
bool Inside(float v, float lo, bool loClosed, float hi, bool hiClosed) {
  const bool aboveLo = loClosed ? v >= lo : v > lo;
  const bool belowHi = hiClosed ? v <= hi : v < hi;
  return aboveLo && belowHi;
}

// Meeting point of two non-vertical, non-parallel unbounded lines.
Vector2 Meet(float ak, float ab, float bk, float bb) {
  // Equating both lines gives x: for y=2x+1 and y=-x+4, x = (4-1)/(2+1) = 1 and y = 3. Equal
  // slopes would divide by zero, so callers rule them out.
  const float x = (bb - ab) / (ak - bk);
  return {x, x * ak + ab};
}

// Foot of the perpendicular from the point onto a sloped line.
Vector2 Foot(const Line& a, const Vector2& point) {
  // Perpendicular slopes multiply to -1, and pb makes that line pass through the point. For y=x
  // and (0, 2) it is y=-x+2, with the foot at (1, 1). Needs a finite slope other than 0.
  const float pk = -1.0f / a.k;
  const float pb = point.y + point.x / a.k;
  return Meet(a.k, a.b, pk, pb);
}

}  // namespace

// fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330; 725
// becomes 5.
float MyTools::ClampAngle(float angle) {
  float r = std::fmod(angle, 360.0f);
  if (r < 0) r += 360.0f;
  return r;
}

bool MyTools::AngleDown(float a, float b) {
  const float c = a + 180.0f;
  if (c <= 360.0f) return a <= b && b <= c;
  // The half turn passes north here. From a = 300 it covers 300 to 360 and 0 to 120, so 350 and
  // 100 pass and 200 does not.
  return (a <= b && b <= 360.0f) || b <= c - 360.0f;
}

// The arguments are x first, which makes (0, 1) heading 0 and (1, 0) heading 90.
float MyTools::Bearing(const Vector2& v) { return ClampAngle(std::atan2(v.x, v.y) * Mathf::Rad2Deg); }

float MyTools::GetMax(const Vector2& enemyPos, const Vector2& playerPos, float anglenow, float angleRange,
                      bool inverse) {
  // The vector from player to enemy points away from the player; the half turn added for `inverse`
  // makes it point towards.
  float target = Bearing(enemyPos - playerPos);
  if (inverse) target = ClampAngle(target + 180.0f);
  const float H = ClampAngle(anglenow + angleRange);
  const float L = ClampAngle(anglenow - angleRange);
  // H below L means the window spans north. With anglenow 350 and range 30, L is 320 and H is 20,
  // so a target is inside when it is at most 20 or at least 320.
  if (H - L > 0) {
    if (L <= target && target <= H) return target;
  } else if (target <= H || target >= L) {
    return target;
  }
  // An outside target is replaced by the window edge on its side: clockwise of the current heading
  // gives H, otherwise L.
  return AngleDown(anglenow, target) ? H : L;
}

Vector2 MyTools::GetWanderPosition(Dir dir, int length, float ratio, float angleRange, const Vector2& playerPos,
                                   const Vector2& enemyPos, const Vector2& enemyDir) {
  const float anglenow = Bearing(enemyDir);
  const float range = static_cast<float>(length);
  const float towards = GetMax(enemyPos, playerPos, anglenow, range, true);
  const float away = GetMax(enemyPos, playerPos, anglenow, range, false);
  float target = 0;
  if (dir == Dir::get_close) {
    target = towards;
  } else if (dir == Dir::run_away) {
    target = away;
  }
  const float d = std::fabs(target - anglenow);
  float heading;
  if (d < 180.0f) {
    heading = anglenow + (target - anglenow) * angleRange;
  } else {
    // The direct difference would go the long way round, so the turn crosses north instead. From
    // 350 to 10, d is 340 and the real turn 20; at fraction 0.5 the heading becomes 360, clamped
    // to 0.
    const float e = (360.0f - d) * angleRange;
    heading = anglenow < target ? anglenow - e : anglenow + e;
  }
  heading = ClampAngle(heading) * Mathf::Deg2Rad;
  return enemyPos + Vector2(std::sin(heading), std::cos(heading)) * ratio;
}

LineJoinState MyTools::LineJoin(const Line& a, const Line& b, Vector2& point, Vector2& anywaypoint) {
  // Parallel lines must leave here, before Meet divides by the slope difference. Intervals are not
  // consulted, so `stack` means the same unbounded line, not overlapping segments.
  if ((a.isVertical && b.isVertical && a.b == b.b) || a.k == b.k) {
    point = anywaypoint = Vector2(0, 0);
    return a.b == b.b ? LineJoinState::stack : LineJoinState::not_join;
  }
  bool joined;
  if (!a.isVertical && !b.isVertical) {
    point = Meet(a.k, a.b, b.k, b.b);
    // The common x-range: the tighter end wins; on a tie it is closed only if both are.
    float lo, hi;
    bool loClosed, hiClosed;
    // For [1,4) and (1,3] the common range is (1,3]: the tie at 1 is open because one side is, and
    // 3 brings its own closed end. A range with lo above hi contains nothing, so Inside then
    // fails.
    if (a.x1 == b.x1) {
      lo = a.x1, loClosed = a.x1equal && b.x1equal;
    } else if (a.x1 > b.x1) {
      lo = a.x1, loClosed = a.x1equal;
    } else {
      lo = b.x1, loClosed = b.x1equal;
    }
    if (a.x2 == b.x2) {
      hi = a.x2, hiClosed = a.x2equal && b.x2equal;
    } else if (a.x2 < b.x2) {
      hi = a.x2, hiClosed = a.x2equal;
    } else {
      hi = b.x2, hiClosed = b.x2equal;
    }
    joined = Inside(point.x, lo, loClosed, hi, hiClosed);
  } else {
    // The vertical line fixes x at its b; the other line supplies y. Each line's own interval is
    // then tested on its own axis.
    const Line& v = a.isVertical ? a : b;
    const Line& n = a.isVertical ? b : a;
    point = Vector2(v.b, n.k * v.b + n.b);
    joined = Inside(point.x, n.x1, n.x1equal, n.x2, n.x2equal) && Inside(point.y, v.y1, v.y1equal, v.y2, v.y2equal);
  }
  anywaypoint = point;
  return joined ? LineJoinState::join : LineJoinState::not_join;
}

float MyTools::PointLineLength(const Line& a, const Vector2& point) {
  // Vertical and level lines are handled before Foot, which divides by the slope.
  if (a.isVertical) return std::fabs(a.b - point.x);
  if (a.k == 0) return std::fabs(a.b - point.y);
  return Vector2::Distance(point, Foot(a, point));
}

Vector2 MyTools::PointLineSymmetry(const Line& a, const Vector2& point) {
  if (a.isVertical) return {point.x + (a.b - point.x) * 2, point.y};
  if (a.k == 0) return {point.x, point.y + (a.b - point.y) * 2};
  const Vector2 foot = Foot(a, point);
  // Going twice the way to the foot gives the mirrored x, and the perpendicular gives its y.
  // Mirroring (0, 2) in y=x has its foot at (1, 1) and ends at (2, 0).
  const float x = point.x + (foot.x - point.x) * 2;
  return {x, -1.0f / a.k * x + (point.y + point.x / a.k)};
}

void MyTools::GetQuadraticEquation(float k, const Vector2& point, float& a, float& b) {
  if (point.x == 0) throw std::invalid_argument("不能为0");
  // The slope 2·a·x equals k at the point, which fixes a; b then makes the curve pass through it.
  // With k = 1 and (-2, 0), a is -0.25 and b is 1.
  a = k * 0.5f / point.x;
  b = point.y - point.x * (point.x * a);
}

float MyTools::GetEquationLength(float a, float b, float step, float kx) {
  if (a == 0) return 2 * kx;
  // The roots lie at ±c. The loop walks from one root towards the vertex, adding a short tangent
  // piece per step, and symmetry doubles the sum. A remainder shorter than a step is left out.
  const float c = std::sqrt(std::fabs(b / a));
  const int n = static_cast<int>(std::floor(c / step));
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    const float slope = 2 * a * (c - static_cast<float>(i) * step) * step;
    sum += std::sqrt(step * step + slope * slope);
  }
  return sum * 2;
}

void MyTools::AddPointByQuadradicEquation(const Vector2& playerPoint, const Vector2& nowDir,
                                          const Vector2& targetPoint, int mpf, std::vector<Vector2>& ToMovePoint) {
  const Vector2 chord = targetPoint - playerPoint;
  const Vector2 half = chord / 2.0f;
  const float m = half.magnitude();
  if (m == 0) throw std::invalid_argument("移动步长不能为0");
  const float k = std::tan(Vector2::Angle(nowDir, chord) * Mathf::Deg2Rad);
  float a = 0, b = 0;
  // The local frame puts the chord on the x axis from -m to m, with the start at (-m, 0), where
  // the curve leaves with slope k.
  GetQuadraticEquation(k, Vector2(-m, 0), a, b);
  // The curve is built on the positive side; a start direction clockwise of the chord flips it
  // below.
  const bool side = AngleDown(Bearing(chord), Bearing(nowDir));
  const float length = GetEquationLength(a, b, 0.05f, m);
  const int count = static_cast<int>(std::floor(length * static_cast<float>(mpf)));
  const float turn = std::atan2(chord.y, chord.x);
  // The start point is skipped and the target is appended exactly. A length of 4.5 with mpf 5
  // gives count 22: 21 curve points plus the target. A count of 1 or less leaves just the target.
  for (int i = 1; i < count; ++i) {
    const float x = m * (static_cast<float>(i) / static_cast<float>(count)) * 2 - m;
    float y = b + a * x * x;
    if (side) y = -y;
    ToMovePoint.push_back(GetNewSpacePosition(Vector2(x, y), turn, half, playerPoint));
  }
  ToMovePoint.push_back(targetPoint);
}

Vector2 MyTools::GetNewSpacePosition(const Vector2& position, float rotateRadius, const Vector2& move,
                                     const Vector2& nowPointPosition) {
  const Matrix2x2 rotation(std::cos(rotateRadius), -std::sin(rotateRadius), std::sin(rotateRadius),
                           std::cos(rotateRadius));
  // Rotation comes first, about the chord's middle; half the chord plus the start then carries
  // local (-m, 0) onto the start point.
  return rotation * position + move + nowPointPosition;
}

Vector3 MyTools::BesselPoint(const Vector3& a, const Vector3& b, const Vector3& c, float t) {
  const float u = 1 - t;
  // The weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25. The height of b and c is
  // ignored.
  return {a.x * u * u + b.x * 2 * t * u + c.x * t * t, a.y, a.z * u * u + b.z * 2 * t * u + c.z * t * t};
}
