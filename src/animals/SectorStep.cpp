/*
 * Decides whether a wander target leaves the viewing sector and, if so, corrects it. ClipToSector
 * compares bearings from the centre with the two boundary headings, then writes the boundaries as
 * equation texts that Line parses and MyTools intersects or mirrors. The texts and intermediate
 * points stay in the returned SectorClip along with the final target. No state is kept between
 * calls.
 */
#include "animals/SectorStep.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "animals/Line.h"
#include "animals/MyTools.h"
#include "engine/math/Mathf.h"

using engine::Vector2;

namespace animals {
namespace {

// Corrects by a single turn, so the input must lie from -360 up to, but not including, 720.
float Wrap(float a) {
  if (a < 0) return a + 360.0f;
  if (a >= 360.0f) return a - 360.0f;
  return a;
}

std::string RayText(const Vector2& p, float h, bool bounded) {
  // Headings 0 and 180 are vertical and have no finite slope, so they use the "x=" form, bounded
  // in y.
  if (h == 0) return bounded ? fmt::format("x={:.6f}({:.6f},*)", p.x, p.y) : fmt::format("x={:.6f}", p.x);
  if (h == 180) return bounded ? fmt::format("x={:.6f}(-*,{:.6f})", p.x, p.y) : fmt::format("x={:.6f}", p.x);
  // Converts a heading to a slope: 45 gives 1, so from (1, 2) b is 1 and the ray is
  // "y=1.000000x+1.000000(1.000000,*)". Headings below 180 run towards larger x, the others
  // towards smaller. The open end leaves the apex out.
  const float k = std::tan((90.0f - h) * engine::Mathf::Deg2Rad);
  const float b = p.y - k * p.x;
  if (!bounded) return fmt::format("y={:.6f}x+{:.6f}", k, b);
  return h <= 180 ? fmt::format("y={:.6f}x+{:.6f}({:.6f},*)", k, b, p.x)
                  : fmt::format("y={:.6f}x+{:.6f}(-*,{:.6f})", k, b, p.x);
}

}  // namespace

float TurnFactor(float d, float minLength, float maxLength) {
  const float mid = minLength + (maxLength - minLength) / 2;
  const float half = (maxLength - minLength) / 2;
  // A band without width has no middle, and dividing by half would fail. For a band of 10 to 20, d
  // = 17 gives 2/5 = 0.4; distances beyond the edges are capped at 1.
  if (half <= 0) return 1.0f;
  return std::min(1.0f, std::fabs(d - mid) / half);
}

std::string BoundaryRay(const Vector2& centre, float heading) { return RayText(centre, heading, true); }
std::string BoundaryLine(const Vector2& centre, float heading) { return RayText(centre, heading, false); }

SectorClip ClipToSector(const Vector2& centre, float yaw, float halfAngle, const Vector2& animal, const Vector2& target) {
  SectorClip r;
  r.target = target;
  const float L = Wrap(yaw - halfAngle);
  const float R = Wrap(yaw + halfAngle);
  r.left = L, r.right = R;
  const float tc = MyTools::Bearing(target - centre);
  const float ta = MyTools::Bearing(animal - centre);
  r.targetBearing = tc, r.animalBearing = ta;
  // With yaw 10 and halfAngle 30, L is 340 and R is 40: bearing 100 is outside and 350 inside.
  // Bearings exactly on a boundary count as inside.
  if (R <= L) {  // the sector contains north
    r.hitRange = R < tc && tc < L;
    r.inrange = ta <= R || ta >= L;
  } else {
    r.hitRange = tc < L || tc > R;
    r.inrange = L <= ta && ta <= R;
  }
  // A target already in the sector is kept as it is, wherever the animal stands.
  if (!r.hitRange) return r;
  if (r.inrange) {
    // Stop where the way out crosses a boundary, the left one first.
    if (animal.x == target.x) {
      // A vertical path has no slope, so it is bounded by y. Both ends are open: merely touching a
      // boundary with an endpoint is no crossing.
      r.segmentText = fmt::format("x={:.6f}({:.6f},{:.6f})", animal.x, std::min(animal.y, target.y),
                                  std::max(animal.y, target.y));
    } else {
      const float k = (animal.y - target.y) / (animal.x - target.x);
      r.segmentText = fmt::format("y={:.6f}x+{:.6f}({:.6f},{:.6f})", k, target.y - target.x * k,
                                  std::min(animal.x, target.x), std::max(animal.x, target.x));
    }
    r.leftText = BoundaryRay(centre, L);
    r.rightText = BoundaryRay(centre, R);
    const auto segment = Line::TryParse(r.segmentText);
    const auto left = Line::TryParse(r.leftText);
    const auto right = Line::TryParse(r.rightText);
    // If a text cannot be parsed, the raw target stays and `joined` tells the caller that nothing
    // was clipped.
    if (!segment || !left || !right) {
      r.joined = false;
      return r;
    }
    Vector2 anyway;
    const LineJoinState lj = MyTools::LineJoin(*segment, *left, r.leftPoint, anyway);
    r.leftJoin = static_cast<int>(lj);
    // A left crossing ends the search, so rightJoin and rightPoint keep their initial values.
    if (lj == LineJoinState::join) {
      r.target = r.leftPoint;
      return r;
    }
    const LineJoinState rj = MyTools::LineJoin(*segment, *right, r.rightPoint, anyway);
    r.rightJoin = static_cast<int>(rj);
    if (rj == LineJoinState::join) {
      r.target = r.rightPoint;
      return r;
    }
    r.joined = false;
    return r;
  }
  // Outside, heading further out: mirror the target into the nearer boundary line.
  const auto left = Line::TryParse(BoundaryLine(centre, L));
  const auto right = Line::TryParse(BoundaryLine(centre, R));
  if (!left || !right) return r;
  // The target's distance to the unbounded lines picks the mirror; a tie goes to the right one.
  const float dl = MyTools::PointLineLength(*left, target);
  const float dr = MyTools::PointLineLength(*right, target);
  r.target = MyTools::PointLineSymmetry(dl < dr ? *left : *right, target);
  return r;
}

}  // namespace animals
