/*
 * Describes a green-gold open plain for a ground level by overriding part of a default Biome;
 * slope, cliff, ambient and sun colours are not set here and stay as Biome has them.
 */
#include "content/scenes/Landscapes.h"

namespace content {

// Open steppe for a ground level: the plane lands on the grass, the herd can run straight at
// the player across the plain.
Biome SteppeGroundBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景100";
  b.seed = 1001;
  // BuildCloudField reads layout.ground to pick the cloud height: 105 for a ground layout, 160
  // otherwise.
  b.layout = BattleLayout::Ground();
  b.hillHeight = 22.0f;
  b.farRidgeHeight = 30.0f;
  b.basinDepth = 1.2f;
  b.basinRoughness = 0.6f;
  b.colorJitter = 0.09f;
  b.basinColor = {0.58f, 0.64f, 0.3f, 1.0f};
  b.lowColor = {0.5f, 0.6f, 0.28f, 1.0f};
  b.highColor = {0.6f, 0.62f, 0.34f, 1.0f};
  b.skyTop = {0.28f, 0.5f, 0.84f, 1.0f};
  b.skyHorizon = {0.8f, 0.87f, 0.92f, 1.0f};
  b.fogColor = {0.78f, 0.85f, 0.9f, 1.0f};
  b.fogStart = 60.0f;
  b.fogEnd = 480.0f;
  b.sunEuler = {35.0f, -60.0f, 0.0f};
  b.lightColors = {{1.0f, 0.95f, 0.84f, 1.0f}, {1.0f, 0.88f, 0.72f, 1.0f}};
  // Trees stay out of the basin, which gets only low growth and small rocks, so the plain stays
  // open to run across.
  b.plants = {
      BroadleafKind("Oak", 60, Z::Surround, 8.0f, {0.3f, 0.48f, 0.2f, 1.0f}),
      BroadleafKind("Oak", 70, Z::Backdrop, 9.0f, {0.28f, 0.46f, 0.2f, 1.0f}),
      BushKind(50, Z::Surround, 1.4f, {0.36f, 0.5f, 0.22f, 1.0f}),
      BushKind(14, Z::Basin, 1.0f, {0.4f, 0.54f, 0.24f, 1.0f}),
      RockKind(30, Z::Surround, 1.5f, {0.56f, 0.55f, 0.5f, 1.0f}),
      RockKind(8, Z::Basin, 0.8f, {0.58f, 0.56f, 0.52f, 1.0f}),
      TuftKind(240, Z::Basin, 0.8f, {0.6f, 0.66f, 0.3f, 1.0f}, {0.95f, 0.88f, 0.3f, 1.0f}),
  };
  return b;
}

}  // namespace content
