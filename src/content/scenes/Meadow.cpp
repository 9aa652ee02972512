/*
 * Sets up the meadow flight level as a plain Biome value, with no callbacks of its own. Fields
 * left unassigned, such as the sun angle and the ambient colours, keep the defaults that Biome
 * gives them, so a change to those defaults also changes this scene. The seed feeds the hill noise
 * in GroundShape, so another seed gives other hills.
 */
#include "content/scenes/Landscapes.h"

namespace content {

// Rolling green meadow under a clear sky: oaks in clumps, flowers, grey boulders.
Biome MeadowBiome() {
  using Z = PlantKind::Zone;
  Biome b;
  b.sceneName = "场景1";
  b.seed = 101;
  b.layout = BattleLayout::Flight();
  b.hillHeight = 26.0f;
  b.farRidgeHeight = 30.0f;
  b.basinColor = {0.4f, 0.58f, 0.25f, 1.0f};
  b.lowColor = {0.34f, 0.53f, 0.22f, 1.0f};
  b.highColor = {0.52f, 0.64f, 0.3f, 1.0f};
  b.slopeColor = {0.55f, 0.47f, 0.32f, 1.0f};
  b.cliffColor = {0.52f, 0.5f, 0.47f, 1.0f};
  b.skyTop = {0.25f, 0.48f, 0.85f, 1.0f};
  b.skyHorizon = {0.74f, 0.85f, 0.95f, 1.0f};
  b.fogColor = {0.74f, 0.84f, 0.93f, 1.0f};
  b.fogStart = 90.0f;
  b.fogEnd = 620.0f;
  b.sunColor = {1.0f, 0.95f, 0.84f, 1.0f};
  b.sunIntensity = 1.0f;
  // The first entry repeats sunColor; change both together to keep the scene's own sunlight in the
  // list.
  b.lightColors = {{1.0f, 0.95f, 0.84f, 1.0f}, {1.0f, 0.88f, 0.7f, 1.0f}, {0.92f, 0.96f, 1.0f, 1.0f}};
  b.plants = {
      BroadleafKind("Oak", 150, Z::Surround, 9.0f, {0.24f, 0.47f, 0.18f, 1.0f}),
      BroadleafKind("Oak", 50, Z::Basin, 8.0f, {0.3f, 0.52f, 0.2f, 1.0f}),
      ConiferKind("Pine", 60, Z::Backdrop, 11.0f, {0.16f, 0.36f, 0.2f, 1.0f}, 0.0f),
      BroadleafKind("Oak", 160, Z::Backdrop, 10.0f, {0.22f, 0.44f, 0.17f, 1.0f}),
      BushKind(90, Z::Surround, 1.6f, {0.28f, 0.5f, 0.2f, 1.0f}),
      BushKind(70, Z::Basin, 1.4f, {0.32f, 0.55f, 0.22f, 1.0f}),
      RockKind(50, Z::Surround, 1.4f, {0.55f, 0.54f, 0.5f, 1.0f}),
      RockKind(35, Z::Basin, 1.1f, {0.58f, 0.56f, 0.52f, 1.0f}),
      TuftKind(160, Z::Basin, 0.8f, {0.42f, 0.64f, 0.26f, 1.0f}, {0.98f, 0.86f, 0.2f, 1.0f}),
      TuftKind(120, Z::Basin, 0.7f, {0.4f, 0.62f, 0.25f, 1.0f}, {0.96f, 0.96f, 0.98f, 1.0f}),
  };
  // Entry 1 is the basin oak row; the index has to follow if rows above it are added or moved.
  b.plants[1].name = "Oak";
  return b;
}

}  // namespace content
