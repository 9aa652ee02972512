/*
 * Describes a cold, pale flight level by assigning relief, colours, fog, light and plants to a
 * default Biome, so a field not set here keeps the value Biome starts with.
 */
#include "content/scenes/Landscapes.h"

namespace content {

// A wide snowfield under a pale sky: snow-laden spruces, dark rocks breaking through.
Biome SnowfieldBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景4";
  // BuildCloudField also derives its puff seeds from this as seed * 3 + i, here 1212 to 1214.
  b.seed = 404;
  b.layout = BattleLayout::Flight();
  b.hillHeight = 34.0f;
  b.farRidgeHeight = 55.0f;
  b.basinColor = {0.84f, 0.88f, 0.94f, 1.0f};
  b.lowColor = {0.92f, 0.94f, 0.98f, 1.0f};
  b.highColor = {0.96f, 0.97f, 1.0f, 1.0f};
  b.slopeColor = {0.78f, 0.82f, 0.9f, 1.0f};
  b.cliffColor = {0.42f, 0.44f, 0.5f, 1.0f};
  b.colorJitter = 0.03f;
  b.skyTop = {0.4f, 0.54f, 0.76f, 1.0f};
  b.skyHorizon = {0.86f, 0.9f, 0.95f, 1.0f};
  // Close to skyHorizon, so fogged ground meets the sky without a hard edge.
  b.fogColor = {0.86f, 0.89f, 0.94f, 1.0f};
  b.fogStart = 60.0f;
  b.fogEnd = 520.0f;
  b.ambientSky = {0.66f, 0.72f, 0.82f, 1.0f};
  b.ambientEquator = {0.56f, 0.6f, 0.68f, 1.0f};
  b.ambientGround = {0.5f, 0.52f, 0.58f, 1.0f};
  b.sunColor = {0.95f, 0.96f, 1.0f, 1.0f};
  b.sunIntensity = 0.85f;
  b.sunEuler = {30.0f, -40.0f, 0.0f};
  b.lightColors = {{0.95f, 0.96f, 1.0f, 1.0f}, {1.0f, 0.93f, 0.86f, 1.0f}};
  // The basin gets 45 spruces against 230 around it; its bushes are nearly lowColor, so they read
  // as snow-covered.
  b.plants = {
      ConiferKind("Spruce", 230, Z::Surround, 13.0f, {0.12f, 0.28f, 0.2f, 1.0f}, 0.75f),
      ConiferKind("Spruce", 45, Z::Basin, 11.0f, {0.14f, 0.3f, 0.22f, 1.0f}, 0.8f),
      ConiferKind("Spruce", 220, Z::Backdrop, 12.0f, {0.1f, 0.24f, 0.18f, 1.0f}, 0.7f),
      RockKind(45, Z::Surround, 1.6f, {0.3f, 0.31f, 0.35f, 1.0f}),
      RockKind(20, Z::Basin, 1.0f, {0.33f, 0.34f, 0.38f, 1.0f}),
      BushKind(40, Z::Basin, 1.0f, {0.85f, 0.88f, 0.94f, 1.0f}),
  };
  return b;
}

}  // namespace content
