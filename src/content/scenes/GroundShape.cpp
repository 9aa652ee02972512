#include <algorithm>
#include <cmath>

#include "content/scenes/Noise.h"
#include "content/scenes/SceneKit.h"

namespace content {

using engine::Vector2;
using engine::Vector3;

namespace {

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Distance outside a rectangle (0 inside).
float OutsideDistance(float x, float z, const Vector2& lo, const Vector2& hi) {
  const float dx = std::max({lo.x - x, 0.0f, x - hi.x});
  const float dz = std::max({lo.y - z, 0.0f, z - hi.y});
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

BattleLayout BattleLayout::Flight() {
  BattleLayout l;
  l.ground = false;
  // The player flies along x = -20 and looks along +x into the spawn area; at speed 10 the
  // path (to 100 before its end) takes two and a half minutes.
  l.player = {-20.0f, 70.0f, 0.0f};
  l.pathEnd = {-20.0f, 70.0f, 1600.0f};
  l.spawnCenter = {110.0f, 0.0f, 770.0f};
  l.spawnSize = {170.0f, 20.0f, 1580.0f};
  l.planeStart = l.pathEnd + engine::Vector3(-12.0f, 0.0f, 30.0f);  // the airfield
  // Level ground where the plane waits.
  l.stripMin = {l.planeStart.x - 25.0f, l.planeStart.z - 40.0f};
  l.stripMax = {l.planeStart.x + 25.0f, l.planeStart.z + 40.0f};
  l.arrivalSeconds = 6.0f;
  l.terrainMin = {-600.0f, -400.0f};  // room for the arrival that sweeps in from the left
  l.terrainMax = {600.0f, 2000.0f};
  l.tileSize = 400.0f;
  l.tileCells = 40;
  l.navMin = {18.0f, -28.0f};
  l.navMax = {202.0f, 1568.0f};
  l.basinMin = {10.0f, -40.0f};
  l.basinMax = {210.0f, 1580.0f};
  return l;
}

BattleLayout BattleLayout::Ground() {
  BattleLayout l;
  l.ground = true;
  // The player stands at the origin facing +x; the animals cross open ground to reach it.
  l.player = {0.0f, 0.0f, 0.0f};
  l.pathEnd = {0.0f, 0.0f, 400.0f};
  l.spawnCenter = {95.0f, 0.0f, 0.0f};
  l.spawnSize = {120.0f, 20.0f, 150.0f};
  l.planeStart = {-9.0f, 0.0f, -14.0f};
  l.arrivalSeconds = 8.0f;
  // Wide enough that neither the landing approach nor the far side shows the edge.
  l.terrainMin = {-400.0f, -600.0f};
  l.terrainMax = {800.0f, 600.0f};
  l.tileSize = 400.0f;
  l.tileCells = 64;
  l.navMin = {-24.0f, -84.0f};
  l.navMax = {160.0f, 84.0f};
  l.basinMin = {-30.0f, -90.0f};
  l.basinMax = {166.0f, 90.0f};
  // The plane comes in low along +z to land beside the player: nothing may stand in its way.
  l.stripMin = {-40.0f, -560.0f};
  l.stripMax = {20.0f, 0.0f};
  return l;
}

GroundShape::GroundShape(const Biome& biome) : biome_(&biome) {
  const BattleLayout& l = biome.layout;
  const float size = l.tileSize;
  for (float z = l.terrainMin.y; z < l.terrainMax.y - 1.0f; z += size) {
    for (float x = l.terrainMin.x; x < l.terrainMax.x - 1.0f; x += size) {
      Tile t{{x + size * 0.5f, 0.0f, z + size * 0.5f}, engine::Heightfield(l.tileCells, size)};
      for (int iz = 0; iz <= l.tileCells; ++iz) {
        for (int ix = 0; ix <= l.tileCells; ++ix) {
          const Vector3 p = t.field.SamplePoint(ix, iz);
          t.field.SetHeight(ix, iz, Height(t.center.x + p.x, t.center.z + p.z));
        }
      }
      tiles_.push_back(std::move(t));
    }
  }
}

float GroundShape::Height(float x, float z) const {
  const Biome& b = *biome_;
  const BattleLayout& l = b.layout;
  const uint32_t seed = b.seed;
  const float out = BasinBlend(x, z);
  // Inside the basin: a gentle swell that never reaches 0.
  const float swell = Fbm(seed + 7u, x * 0.02f, z * 0.02f, 3);
  float rough = b.basinRoughness;
  if (l.stripMin.x <= l.stripMax.x) {
    // A level runway: the roll-out follows it without bumps.
    rough *= SmoothStep(OutsideDistance(x, z, l.stripMin, l.stripMax) / 25.0f);
  }
  const float inside = -b.basinDepth + rough * (swell - 0.5f);
  // Outside: hills, higher beyond the far side (+x) as a backdrop.
  const float hills = Fbm(seed, x * b.hillFrequency, z * b.hillFrequency, 4);
  const float farSide = SmoothStep((x - l.basinMax.x) / 220.0f);
  float outside = -b.basinDepth + b.hillHeight * hills + b.farRidgeHeight * farSide * hills * 1.4f;
  if (!l.ground) {
    // Keep the flight line clear: under x = -20 the ground stays well below the plane.
    const float nearPath = 1.0f - SmoothStep((std::fabs(x - l.player.x) - 30.0f) / 60.0f);
    outside = std::min(outside, outside * (1.0f - nearPath) + 14.0f * nearPath);
  }
  float h = inside + (outside - inside) * out;
  if (b.shape) h = b.shape(x, z, h);
  // The spawn area's ground must stay under 0 whatever the shaping did.
  if (OutsideDistance(x, z, l.basinMin, l.basinMax) <= 0.0f) h = std::min(h, -0.35f);
  return h;
}

float GroundShape::BasinBlend(float x, float z) const {
  const BattleLayout& l = biome_->layout;
  float d = OutsideDistance(x, z, l.basinMin, l.basinMax);
  if (l.stripMin.x <= l.stripMax.x) d = std::min(d, OutsideDistance(x, z, l.stripMin, l.stripMax));
  return SmoothStep(d / (l.ground ? 60.0f : 70.0f));
}

float GroundShape::SurfaceHeight(float x, float z) const {
  const float half = biome_->layout.tileSize * 0.5f;
  for (const Tile& t : tiles_) {
    const float lx = x - t.center.x, lz = z - t.center.z;
    if (lx >= -half && lx <= half && lz >= -half && lz <= half) return t.field.SampleHeight(lx, lz);
  }
  return Height(x, z);
}

}  // namespace content
