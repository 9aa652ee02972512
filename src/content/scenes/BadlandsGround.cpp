/*
 * Describes a ground-level landscape as a Biome value and adds a callback that sets large rocks
 * around the horizon. The plain fields shape and colour the ground, the plant list covers what is
 * scattered by zone, and extras runs later against a SceneBuild, when the finished ground can be
 * asked for its height. Neither lambda stored in the Biome captures a local, so both outlive this
 * function.
 */
#include <cmath>
#include <string>

#include "content/scenes/Landscapes.h"
#include "content/scenes/Vegetation.h"

namespace content {

// Dry red badlands at dusk for a ground level: bare ground, dead trees, buttes on the skyline.
Biome BadlandsGroundBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景101";
  b.seed = 1010;
  b.layout = BattleLayout::Ground();
  b.hillHeight = 30.0f;
  b.farRidgeHeight = 45.0f;
  b.basinDepth = 1.2f;
  // With depth 1.2 the basin floor is -1.2 + 0.5 * (swell - 0.5), between -1.45 and -0.95, which
  // keeps it under the 0 level GroundShape demands.
  b.basinRoughness = 0.5f;
  b.colorJitter = 0.1f;
  b.basinColor = {0.66f, 0.44f, 0.3f, 1.0f};
  b.lowColor = {0.62f, 0.4f, 0.28f, 1.0f};
  b.highColor = {0.56f, 0.32f, 0.24f, 1.0f};
  b.slopeColor = {0.5f, 0.28f, 0.2f, 1.0f};
  b.cliffColor = {0.44f, 0.26f, 0.2f, 1.0f};
  b.skyTop = {0.28f, 0.24f, 0.46f, 1.0f};
  b.skyHorizon = {0.98f, 0.6f, 0.38f, 1.0f};
  b.fogColor = {0.86f, 0.56f, 0.42f, 1.0f};
  b.fogStart = 50.0f;
  b.fogEnd = 440.0f;
  b.ambientSky = {0.5f, 0.42f, 0.56f, 1.0f};
  b.ambientEquator = {0.56f, 0.4f, 0.34f, 1.0f};
  b.ambientGround = {0.32f, 0.22f, 0.18f, 1.0f};
  b.sunColor = {1.0f, 0.66f, 0.4f, 1.0f};
  b.sunIntensity = 1.05f;
  b.sunEuler = {14.0f, -75.0f, 0.0f};
  b.fillColor = {0.5f, 0.5f, 0.85f, 1.0f};
  b.fillIntensity = 0.3f;
  b.lightColors = {{1.0f, 0.66f, 0.4f, 1.0f}, {1.0f, 0.58f, 0.36f, 1.0f}};
  PlantKind snag;
  snag.name = "DeadTree";
  snag.zone = Z::Surround;
  snag.count = 50;
  snag.make = [](uint32_t seed) { return Vegetation::Snag(7.0f, {0.36f, 0.28f, 0.22f, 1.0f}, seed); };
  snag.colliderRadius = 0.35f;
  snag.colliderHeight = 6.0f;
  snag.navObstacle = true;
  // Copied only after the mesh maker, collider and navigation flag are set, so both zones share
  // them; a field assigned to snag below this point would not reach the copy.
  PlantKind snagIn = snag;
  snagIn.zone = Z::Basin;
  snagIn.count = 10;
  b.plants = {
      snag,
      snagIn,
      BushKind(60, Z::Surround, 1.1f, {0.5f, 0.46f, 0.3f, 1.0f}),
      BushKind(14, Z::Basin, 0.9f, {0.52f, 0.48f, 0.3f, 1.0f}),
      RockKind(50, Z::Surround, 1.8f, {0.5f, 0.32f, 0.26f, 1.0f}),
      RockKind(22, Z::Basin, 1.0f, {0.56f, 0.36f, 0.28f, 1.0f}),
      TuftKind(160, Z::Basin, 0.5f, {0.66f, 0.56f, 0.34f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}),
  };
  b.extras = [](SceneBuild& s) {
    for (int i = 0; i < 9; ++i) {
      // Nine bearings evenly spaced from -1.2 to 1.2 radians around +x, the way the player faces:
      // i = 4 gives 0, straight ahead. At these distances every butte lands outside the basin.
      const float a = -1.2f + 2.4f * static_cast<float>(i) / 8.0f;
      const float d = s.scatter.Range(260.0f, 340.0f);
      const float x = std::cos(a) * d, z = std::sin(a) * d;
      const int v = i % 3;
      // The name carries v, the one value the builder depends on, so equal names mean equal
      // meshes: i = 0, 3 and 6 all ask for "Butte#0".
      auto mesh = s.Mesh("Butte#" + std::to_string(v), [&] {
        return Vegetation::Mesa(14.0f + 5.0f * static_cast<float>(v), 30.0f + 12.0f * static_cast<float>(v),
                                {0.55f, 0.3f, 0.22f, 1.0f}, {0.68f, 0.42f, 0.3f, 1.0f}, 91u + static_cast<uint32_t>(v));
      });
      // Set 3 below the ground at its centre, so that a wide foot on a slope is less likely to
      // show a gap on the downhill side.
      engine::GameObject* m = s.Place("Butte", mesh, {x, s.ground.SurfaceHeight(x, z) - 3.0f, z},
                                      s.scatter.Range(0.0f, 360.0f), s.scatter.Range(0.9f, 1.3f));
      m->SetTag(kTagRock);
    }
  };
  return b;
}

}  // namespace content
