#pragma once
#include "content/scenes/SceneKit.h"

namespace content {

// One landscape per battle scene.
[[nodiscard]] Biome MeadowBiome();        // "场景1": green meadow with oaks
[[nodiscard]] Biome AutumnForestBiome();  // "场景2": orange and red forest
[[nodiscard]] Biome DesertCanyonBiome();  // "场景3": red canyon with mesas and cacti
[[nodiscard]] Biome SnowfieldBiome();     // "场景4": snow under a pale sky, snowy pines
[[nodiscard]] Biome SavannaBiome();       // "场景5": golden grass, acacias, termite mounds
[[nodiscard]] Biome PineTundraBiome();    // "场景6": grey-green tundra, dark pines, boulders
[[nodiscard]] Biome SteppeGroundBiome();  // "场景100": open steppe, the plane lands
[[nodiscard]] Biome BadlandsGroundBiome();  // "场景101": dry badlands at dusk, the plane lands

// Shared plant kinds, parameterised by colour.
[[nodiscard]] PlantKind BroadleafKind(const char* name, int count, PlantKind::Zone zone, float height,
                                      engine::Color leaves);
[[nodiscard]] PlantKind ConiferKind(const char* name, int count, PlantKind::Zone zone, float height,
                                    engine::Color needles, float snow);
[[nodiscard]] PlantKind BushKind(int count, PlantKind::Zone zone, float radius, engine::Color color);
[[nodiscard]] PlantKind RockKind(int count, PlantKind::Zone zone, float radius, engine::Color color);
[[nodiscard]] PlantKind TuftKind(int count, PlantKind::Zone zone, float height, engine::Color grass,
                                 engine::Color flowers);

}  // namespace content
