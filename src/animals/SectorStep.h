#pragma once
#include <string>

#include "engine/math/Vector2.h"

// The band-and-sector rule the geometric controllers share: a raw wander target is kept inside
// the viewing sector (apex at the centre, heading `yaw` ± `halfAngle`), clipped at the boundary
// ray it crosses or mirrored into the nearer boundary line. Plane points are (x, z).
namespace animals {

// How strongly an animal at distance d turns: 0 in the middle of the band, 1 at its edges.
[[nodiscard]] float TurnFactor(float d, float minLength, float maxLength);

struct SectorClip {
  engine::Vector2 target;
  bool hitRange = false;  // the raw target lay outside the sector
  bool inrange = false;   // the animal lay inside it
  bool joined = true;     // false: the correction crossed neither boundary ray
  float left = 0, right = 0;                  // the boundary headings L and R
  float targetBearing = 0, animalBearing = 0; // seen from the centre
  std::string segmentText, leftText, rightText;
  int leftJoin = 0, rightJoin = 0;
  engine::Vector2 leftPoint, rightPoint;
};

[[nodiscard]] SectorClip ClipToSector(const engine::Vector2& centre, float yaw, float halfAngle,
                                      const engine::Vector2& animal, const engine::Vector2& target);

// A boundary ray from the centre at a heading, as an equation text with six decimals.
[[nodiscard]] std::string BoundaryRay(const engine::Vector2& centre, float heading);
// The unbounded line through the same ray.
[[nodiscard]] std::string BoundaryLine(const engine::Vector2& centre, float heading);

}  // namespace animals
