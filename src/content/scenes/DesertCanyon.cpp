/*
 * Describes a flight-level canyon as a Biome value with two callbacks. GroundShape calls shape for
 * each height it computes, after blending basin and hills and before it caps the spawn area below
 * 0. The extras callback comes later, with a SceneBuild, and stands the mesas on the finished
 * ground. Neither callback captures the local Biome, so both remain usable once it has been
 * returned.
 */
#include <cmath>

#include "content/scenes/Landscapes.h"
#include "content/scenes/Vegetation.h"

namespace content {

// A sandy canyon floor between terraced red walls, mesas and buttes, cacti and dry scrub.
Biome DesertCanyonBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景3";
  b.seed = 303;
  b.layout = BattleLayout::Flight();
  b.hillHeight = 34.0f;
  b.farRidgeHeight = 70.0f;
  b.hillFrequency = 0.005f;
  b.shape = [](float, float, float h) {
    // Terraces: flat ledges with steep steps, the look of layered sandstone.
    if (h < 2.0f) return h;
    const float step = 11.0f;
    // Ledge index, never negative because heights under 2 have already returned.
    const float k = std::floor(h / step);
    const float f = (h - k * step) / step;
    // The fourth power keeps most of a step flat and rises near its end: 16.5 becomes 11 + 11 *
    // 0.0625 = 11.7, while 21 becomes 18.5. As f is below 1 the result never exceeds h, so
    // terracing cannot lift ground into the flight line.
    return k * step + step * std::pow(f, 4.0f);
  };
  b.basinColor = {0.76f, 0.52f, 0.32f, 1.0f};
  b.lowColor = {0.78f, 0.52f, 0.32f, 1.0f};
  b.highColor = {0.74f, 0.4f, 0.25f, 1.0f};
  b.slopeColor = {0.7f, 0.36f, 0.22f, 1.0f};
  b.cliffColor = {0.62f, 0.3f, 0.19f, 1.0f};
  b.colorJitter = 0.05f;
  b.skyTop = {0.32f, 0.55f, 0.86f, 1.0f};
  b.skyHorizon = {0.92f, 0.86f, 0.76f, 1.0f};
  b.fogColor = {0.92f, 0.82f, 0.68f, 1.0f};
  b.fogStart = 100.0f;
  b.fogEnd = 640.0f;
  b.ambientSky = {0.62f, 0.6f, 0.62f, 1.0f};
  b.ambientEquator = {0.6f, 0.48f, 0.38f, 1.0f};
  b.ambientGround = {0.4f, 0.28f, 0.2f, 1.0f};
  b.sunColor = {1.0f, 0.93f, 0.8f, 1.0f};
  b.sunIntensity = 1.05f;
  b.sunEuler = {55.0f, -20.0f, 0.0f};
  b.lightColors = {{1.0f, 0.93f, 0.8f, 1.0f}, {1.0f, 0.85f, 0.66f, 1.0f}};
  PlantKind cactus;
  cactus.name = "Cactus";
  cactus.zone = Z::Basin;
  cactus.count = 90;
  cactus.minScale = 1.0f;
  cactus.maxScale = 1.6f;
  cactus.make = [](uint32_t seed) { return Vegetation::Cactus(6.0f, seed); };
  cactus.colliderRadius = 0.45f;
  cactus.colliderHeight = 4.5f;
  cactus.navObstacle = true;
  // Taken after the cactus is fully set up, so only zone and count differ between the two.
  PlantKind cactusOut = cactus;
  cactusOut.zone = Z::Surround;
  cactusOut.count = 80;
  b.plants = {
      cactus,
      cactusOut,
      BushKind(70, Z::Basin, 1.1f, {0.58f, 0.56f, 0.3f, 1.0f}),
      BushKind(60, Z::Surround, 1.3f, {0.55f, 0.5f, 0.28f, 1.0f}),
      RockKind(60, Z::Surround, 2.2f, {0.66f, 0.36f, 0.24f, 1.0f}),
      RockKind(25, Z::Basin, 1.1f, {0.7f, 0.42f, 0.28f, 1.0f}),
      TuftKind(140, Z::Basin, 0.6f, {0.72f, 0.64f, 0.36f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}),
  };
  b.extras = [](SceneBuild& s) {
    // Mesas and buttes standing beyond both sides of the canyon floor.
    const BattleLayout& l = s.biome.layout;
    for (int i = 0; i < 16; ++i) {
      // Two of every three go to the far side: 10 of the 16, against 6 behind the player's line.
      const bool far = i % 3 != 0;
      // With the flight layout this is x from 280 to 510 on the far side and from -570 to -100 on
      // the near one, which leaves 80 units beside the flight path at x = -20.
      const float x = far ? s.scatter.Range(l.basinMax.x + 70.0f, l.basinMax.x + 300.0f)
                          : s.scatter.Range(l.terrainMin.x + 30.0f, l.player.x - 80.0f);
      // The layout's 2D corners keep world z in their y member.
      const float z = s.scatter.Range(l.terrainMin.y + 60.0f, l.terrainMax.y - 60.0f);
      // Same remainder as the side test, so near mesas always use variant 0, the smallest, and far
      // ones use 1 and 2.
      const int v = i % 3;
      auto mesh = s.Mesh("Mesa#" + std::to_string(v), [&] {
        return Vegetation::Mesa(18.0f + 6.0f * static_cast<float>(v), 40.0f + 10.0f * static_cast<float>(v),
                                {0.74f, 0.38f, 0.22f, 1.0f}, {0.84f, 0.55f, 0.34f, 1.0f}, 77u + static_cast<uint32_t>(v));
      });
      // The height comes from the terrain tiles, minus 3 to bury the foot where the ground slopes
      // away.
      engine::GameObject* m = s.Place("Mesa", mesh, {x, s.ground.SurfaceHeight(x, z) - 3.0f, z},
                                      s.scatter.Range(0.0f, 360.0f), s.scatter.Range(0.8f, 1.4f));
      m->SetTag(kTagRock);
    }
  };
  return b;
}

}  // namespace content
