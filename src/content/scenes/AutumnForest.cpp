/*
 * Fills in the settings of one flight-level landscape and returns them by value; no terrain or
 * plant is placed here. RegisterBattleScenes hands the function itself to RegisterBattleScene, and
 * GroundShape turns the seed, layout and hill heights into ground. The paint callback captures
 * nothing, so it stays valid after the local Biome is gone.
 */
#include <cmath>
#include <string>

#include "content/scenes/Landscapes.h"

namespace content {

// A forest in full autumn colour around a clearing strewn with leaves, under a warm low sun.
Biome AutumnForestBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景2";
  b.seed = 202;
  b.layout = BattleLayout::Flight();
  b.hillHeight = 30.0f;
  // GroundShape multiplies this by 1.4 and fades it in over 220 units past the basin's +x edge, so
  // from x = 430 on the hill noise is scaled by 30 + 49 = 79.
  b.farRidgeHeight = 35.0f;
  b.basinColor = {0.62f, 0.47f, 0.22f, 1.0f};
  b.lowColor = {0.52f, 0.4f, 0.2f, 1.0f};
  b.highColor = {0.6f, 0.46f, 0.22f, 1.0f};
  b.slopeColor = {0.45f, 0.33f, 0.22f, 1.0f};
  b.cliffColor = {0.46f, 0.42f, 0.38f, 1.0f};
  b.paint = [](float x, float z, float, const engine::Color& c) {
    // Patches of red leaf litter.
    const float n = std::sin(x * 0.031f + std::cos(z * 0.023f) * 2.0f) * std::cos(z * 0.027f);
    // The product stays within -1 and 1, so only the cores of its peaks pass 0.55. There the basin
    // colour 0.62, 0.47, 0.22 becomes about 0.64, 0.40, 0.18.
    if (n > 0.55f) return engine::Color{c.r * 1.04f, c.g * 0.86f, c.b * 0.8f, 1.0f};
    return c;
  };
  b.skyTop = {0.36f, 0.5f, 0.78f, 1.0f};
  b.skyHorizon = {0.93f, 0.8f, 0.62f, 1.0f};
  b.fogColor = {0.88f, 0.77f, 0.62f, 1.0f};
  b.fogStart = 70.0f;
  b.fogEnd = 560.0f;
  b.ambientSky = {0.6f, 0.56f, 0.56f, 1.0f};
  b.ambientEquator = {0.52f, 0.44f, 0.36f, 1.0f};
  b.sunColor = {1.0f, 0.82f, 0.58f, 1.0f};
  b.sunEuler = {28.0f, -55.0f, 0.0f};
  b.lightColors = {{1.0f, 0.82f, 0.58f, 1.0f}, {1.0f, 0.72f, 0.48f, 1.0f}, {1.0f, 0.9f, 0.75f, 1.0f}};
  b.plants = {
      BroadleafKind("Maple", 120, Z::Surround, 10.0f, {0.9f, 0.42f, 0.1f, 1.0f}),
      BroadleafKind("Maple", 90, Z::Surround, 9.0f, {0.76f, 0.16f, 0.08f, 1.0f}),
      BroadleafKind("Birch", 80, Z::Surround, 11.0f, {0.94f, 0.74f, 0.18f, 1.0f}),
      BroadleafKind("Maple", 50, Z::Basin, 8.5f, {0.88f, 0.5f, 0.12f, 1.0f}),
      ConiferKind("Spruce", 50, Z::Backdrop, 12.0f, {0.14f, 0.3f, 0.18f, 1.0f}, 0.0f),
      BroadleafKind("Maple", 140, Z::Backdrop, 11.0f, {0.86f, 0.36f, 0.1f, 1.0f}),
      BroadleafKind("Birch", 90, Z::Backdrop, 11.0f, {0.93f, 0.7f, 0.16f, 1.0f}),
      BushKind(70, Z::Surround, 1.5f, {0.7f, 0.3f, 0.1f, 1.0f}),
      BushKind(40, Z::Basin, 1.2f, {0.62f, 0.42f, 0.14f, 1.0f}),
      RockKind(40, Z::Surround, 1.3f, {0.5f, 0.48f, 0.45f, 1.0f}),
      RockKind(15, Z::Basin, 0.9f, {0.52f, 0.5f, 0.46f, 1.0f}),
      TuftKind(180, Z::Basin, 0.7f, {0.7f, 0.55f, 0.22f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}),
  };
  // Addresses the list by position: entry 2 is the first birch row, so a row inserted above it
  // would make this rename another kind.
  b.plants[2].name = "Birch";
  return b;
}

}  // namespace content
