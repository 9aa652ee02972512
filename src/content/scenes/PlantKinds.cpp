/*
 * Fills in PlantKind recipes for trees, bushes, rocks and grass. The caller supplies the count,
 * zone, size and colours; each function adds proportions and placement settings, then returns the
 * result by value. No mesh is built here: the make callback does that later, once per call, from
 * the seed it is given.
 */
#include "content/scenes/Landscapes.h"
#include "content/scenes/Vegetation.h"

namespace content {

using engine::Color;

PlantKind BroadleafKind(const char* name, int count, PlantKind::Zone zone, float height, Color leaves) {
  PlantKind k;
  k.name = name;
  k.zone = zone;
  k.count = count;
  k.variants = 4;
  // Captures by value, since the callback outlives this call's parameters.
  k.make = [height, leaves](uint32_t seed) {
    return Vegetation::Broadleaf(height, leaves, {0.4f, 0.28f, 0.18f, 1.0f}, seed);
  };
  // Collider sizes follow the height: 10 gives a radius of 0.6 and a height of 5.5, so only the
  // trunk blocks, not the crown.
  k.colliderRadius = height * 0.06f;
  k.colliderHeight = height * 0.55f;
  k.navObstacle = true;
  k.minScale = 1.0f;
  k.maxScale = 1.6f;
  k.clump = 0.65f;
  return k;
}

PlantKind ConiferKind(const char* name, int count, PlantKind::Zone zone, float height, Color needles, float snow) {
  PlantKind k;
  k.name = name;
  k.zone = zone;
  k.count = count;
  k.variants = 4;
  k.make = [height, needles, snow](uint32_t seed) {
    // The crown radius is derived from the height: 10 gives 2.7.
    return Vegetation::Conifer(height, height * 0.27f, needles, snow, seed);
  };
  k.colliderRadius = height * 0.05f;
  k.colliderHeight = height * 0.5f;
  k.navObstacle = true;
  k.minScale = 1.0f;
  k.maxScale = 1.6f;
  k.clump = 0.65f;
  return k;
}

PlantKind BushKind(int count, PlantKind::Zone zone, float radius, Color color) {
  PlantKind k;
  k.name = "Bush";
  k.zone = zone;
  k.count = count;
  k.variants = 3;
  k.make = [radius, color](uint32_t seed) { return Vegetation::Bush(radius, color, seed); };
  // Slightly smaller than the visible bush: radius 2 gives 1.6.
  k.colliderRadius = radius * 0.8f;
  k.colliderHeight = radius * 0.5f;
  k.sphereCollider = true;
  k.sink = 0.1f;
  k.minScale = 0.9f;
  k.maxScale = 1.6f;
  k.clump = 0.5f;
  k.clumpRadius = 30.0f;
  return k;
}

PlantKind RockKind(int count, PlantKind::Zone zone, float radius, Color color) {
  PlantKind k;
  k.name = "Rock";
  k.zone = zone;
  k.count = count;
  k.variants = 4;
  k.tag = kTagRock;
  k.make = [radius, color](uint32_t seed) { return Vegetation::Boulder(radius, color, seed); };
  k.colliderRadius = radius * 0.9f;
  k.colliderHeight = radius * 0.2f;
  k.sphereCollider = true;
  k.minScale = 0.6f;
  k.maxScale = 1.8f;
  k.sink = 0.15f;
  k.layer = 0;
  k.navObstacle = true;
  return k;
}

PlantKind TuftKind(int count, PlantKind::Zone zone, float height, Color grass, Color flowers) {
  PlantKind k;
  k.name = "Grass";
  k.zone = zone;
  k.count = count;
  k.variants = 3;
  k.make = [height, grass, flowers](uint32_t seed) { return Vegetation::Tuft(height, grass, flowers, seed); };
  // Sets no collider or obstacle fields, so tufts keep PlantKind's defaults there.
  k.layer = kLayerDetail;
  k.minScale = 1.0f;
  k.maxScale = 2.2f;
  k.sink = 0.05f;
  k.clump = 0.7f;
  k.clumpRadius = 25.0f;
  return k;
}

}  // namespace content
