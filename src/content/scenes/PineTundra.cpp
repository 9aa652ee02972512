/*
 * Builds the settings of the tundra flight level, including a paint callback that tints the ground
 * by position. The tint depends on x and z alone, not on the height or the seed, so the patches
 * stay put when the hills change. The function only returns data; GroundShape derives the terrain
 * from it.
 */
#include <cmath>

#include "content/scenes/Landscapes.h"

namespace content {

// Cold grey-green tundra: moss and lichen, tall dark pines, scattered boulders, snow on the heights.
Biome PineTundraBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景6";
  b.seed = 606;
  b.layout = BattleLayout::Flight();
  b.hillHeight = 32.0f;
  b.farRidgeHeight = 60.0f;
  b.basinColor = {0.48f, 0.52f, 0.38f, 1.0f};
  b.lowColor = {0.42f, 0.47f, 0.36f, 1.0f};
  b.highColor = {0.5f, 0.52f, 0.44f, 1.0f};
  b.slopeColor = {0.46f, 0.45f, 0.42f, 1.0f};
  b.cliffColor = {0.4f, 0.4f, 0.42f, 1.0f};
  b.peakColor = {0.9f, 0.92f, 0.95f, 1.0f};
  // Hill noise alone rises less than 32 above the basin floor, so ground this high needs the far
  // ridge's share, which starts only past the basin's +x edge.
  b.peakHeight = 42.0f;
  b.paint = [](float x, float z, float, const engine::Color& c) {
    // Rust-coloured lichen and pale stone patches.
    const float n = std::sin(x * 0.05f) * std::cos(z * 0.043f + std::sin(x * 0.011f) * 3.0f);
    // The inner sine shifts the pattern by up to 3 radians, about 70 units along z, which bends
    // the rows of patches. Basin colour 0.48, 0.52, 0.38 becomes about 0.54, 0.50, 0.33 here.
    if (n > 0.6f) return engine::Color{c.r * 1.12f, c.g * 0.97f, c.b * 0.88f, 1.0f};
    // The stricter limit makes the pale patches smaller than the rust ones.
    if (n < -0.7f) return engine::Color{c.r * 1.15f, c.g * 1.12f, c.b * 1.15f, 1.0f};
    return c;
  };
  b.skyTop = {0.42f, 0.5f, 0.6f, 1.0f};
  b.skyHorizon = {0.74f, 0.78f, 0.8f, 1.0f};
  b.fogColor = {0.7f, 0.74f, 0.76f, 1.0f};
  b.fogStart = 50.0f;
  b.fogEnd = 480.0f;
  b.ambientSky = {0.56f, 0.6f, 0.66f, 1.0f};
  b.ambientEquator = {0.46f, 0.48f, 0.48f, 1.0f};
  b.sunColor = {0.9f, 0.92f, 0.95f, 1.0f};
  b.sunIntensity = 0.9f;
  b.sunEuler = {40.0f, -20.0f, 0.0f};
  b.lightColors = {{0.9f, 0.92f, 0.95f, 1.0f}, {0.96f, 0.9f, 0.82f, 1.0f}};
  b.plants = {
      ConiferKind("Pine", 160, Z::Surround, 13.0f, {0.1f, 0.22f, 0.16f, 1.0f}, 0.0f),
      ConiferKind("Pine", 34, Z::Basin, 11.0f, {0.11f, 0.24f, 0.17f, 1.0f}, 0.0f),
      ConiferKind("Pine", 230, Z::Backdrop, 14.0f, {0.09f, 0.2f, 0.15f, 1.0f}, 0.25f),
      RockKind(90, Z::Surround, 1.8f, {0.5f, 0.5f, 0.5f, 1.0f}),
      RockKind(45, Z::Basin, 1.6f, {0.54f, 0.53f, 0.52f, 1.0f}),
      BushKind(60, Z::Basin, 0.9f, {0.36f, 0.4f, 0.26f, 1.0f}),
      TuftKind(120, Z::Basin, 0.5f, {0.56f, 0.56f, 0.36f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}),
  };
  // Position 2 is the backdrop pine row, so keep the index in step with the list.
  b.plants[2].name = "Pine";
  return b;
}

}  // namespace content
