/*
 * Describes one landscape as plain values plus small functions that run later, when meshes and
 * ground colours are made. Scene building and the navigation build each work out plant positions
 * from a biome separately, so repeated calls must return equal values or obstacles and trees would
 * no longer match.
 */
#include <cmath>
#include <string>

#include "content/scenes/Landscapes.h"
#include "content/scenes/Vegetation.h"

namespace content {

// Golden grassland with flat-topped acacias, termite mounds and a hazy warm horizon.
Biome SavannaBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景5";
  b.seed = 505;
  b.layout = BattleLayout::Flight();
  b.hillHeight = 14.0f;
  b.farRidgeHeight = 26.0f;
  b.hillFrequency = 0.004f;
  b.basinColor = {0.8f, 0.68f, 0.34f, 1.0f};
  b.lowColor = {0.74f, 0.62f, 0.3f, 1.0f};
  b.highColor = {0.64f, 0.58f, 0.3f, 1.0f};
  b.slopeColor = {0.66f, 0.44f, 0.26f, 1.0f};
  b.cliffColor = {0.58f, 0.4f, 0.28f, 1.0f};
  b.paint = [](float x, float z, float, const engine::Color& c) {
    // Greener streaks along the shallow watercourses.
    const float n = std::sin(x * 0.013f + z * 0.004f) + 0.6f * std::sin(z * 0.021f);
    // The sum peaks at 1.6, so only narrow bands pass: with the second sine at its peak, the first
    // must still exceed 0.8.
    if (n > 1.4f) return engine::Color{c.r * 0.82f, c.g * 0.95f, c.b * 0.8f, 1.0f};
    return c;
  };
  b.skyTop = {0.22f, 0.45f, 0.8f, 1.0f};
  b.skyHorizon = {0.96f, 0.86f, 0.66f, 1.0f};
  b.fogColor = {0.93f, 0.84f, 0.66f, 1.0f};
  b.fogStart = 110.0f;
  b.fogEnd = 660.0f;
  b.ambientEquator = {0.56f, 0.5f, 0.4f, 1.0f};
  b.sunColor = {1.0f, 0.9f, 0.72f, 1.0f};
  b.sunIntensity = 1.15f;
  b.sunEuler = {38.0f, -70.0f, 0.0f};
  b.lightColors = {{1.0f, 0.9f, 0.72f, 1.0f}, {1.0f, 0.8f, 0.58f, 1.0f}, {1.0f, 0.96f, 0.86f, 1.0f}};
  PlantKind acacia;
  acacia.name = "Acacia";
  acacia.zone = Z::Surround;
  acacia.count = 110;
  acacia.variants = 4;
  acacia.make = [](uint32_t seed) { return Vegetation::Acacia(8.0f, {0.42f, 0.5f, 0.2f, 1.0f}, seed); };
  acacia.colliderRadius = 0.4f;
  acacia.colliderHeight = 6.0f;
  acacia.navObstacle = true;
  acacia.minScale = 1.1f;
  acacia.maxScale = 1.7f;
  acacia.clump = 0.4f;
  // Copies keep the name, and meshes are cached by name and variant, so up to 240 acacias share
  // four meshes; a copy with another make needs its own name.
  PlantKind acaciaIn = acacia;
  acaciaIn.zone = Z::Basin;
  acaciaIn.count = 40;
  PlantKind acaciaFar = acacia;
  acaciaFar.zone = Z::Backdrop;
  acaciaFar.count = 90;
  PlantKind mound;
  mound.name = "Mound";
  mound.zone = Z::Basin;
  mound.count = 30;
  mound.tag = kTagRock;
  mound.make = [](uint32_t seed) { return Vegetation::Mound(3.2f, {0.66f, 0.4f, 0.24f, 1.0f}, seed); };
  mound.colliderRadius = 1.0f;
  mound.colliderHeight = 0.8f;
  // For a sphere, colliderHeight is its centre's height: 0.8 with radius 1.0 spans -0.2 to 1.8
  // before scaling.
  mound.sphereCollider = true;
  mound.navObstacle = true;
  // One random sequence places the kinds in list order, so changing an entry's count or position
  // moves the plants after it.
  b.plants = {
      acacia,
      acaciaIn,
      acaciaFar,
      mound,
      BushKind(60, Z::Surround, 1.4f, {0.5f, 0.52f, 0.24f, 1.0f}),
      BushKind(30, Z::Basin, 1.1f, {0.52f, 0.54f, 0.26f, 1.0f}),
      RockKind(25, Z::Surround, 1.5f, {0.6f, 0.5f, 0.42f, 1.0f}),
      TuftKind(220, Z::Basin, 0.9f, {0.86f, 0.74f, 0.38f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}),
  };
  return b;
}

}  // namespace content
