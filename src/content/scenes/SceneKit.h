#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/render/Heightfield.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"

namespace content {

// Tags and layers the battle logic looks for on scene objects.
inline constexpr const char* kTagSceneObject = "sceneobj";  // ground, trees, bushes
inline constexpr const char* kTagRock = "rock";
inline constexpr int kLayerVegetation = 9;
inline constexpr int kLayerWeather = 10;
inline constexpr int kLayerDetail = 11;

// A repeatable pseudo-random sequence for placing things, independent of the game's generator
// so building a scene never changes what a seeded run draws.
class Scatter final {
 public:
  explicit Scatter(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
  float Next() {
    s_ = s_ * 1664525u + 1013904223u;
    return static_cast<float>(s_ >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  int Index(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

 private:
  uint32_t s_;
};

// Where the things of a battle scene are. Flight levels carry the player along +z past a long
// spawn area on its right; ground levels put the player on the ground facing the spawn area.
struct BattleLayout {
  bool ground = false;
  engine::Vector3 player;       // shooting point (its y is set from the ground on ground levels)
  engine::Vector3 pathEnd;      // JiChangCamera
  engine::Vector3 spawnCenter;  // EnemyBody position
  engine::Vector3 spawnSize;    // EnemyBody scale
  engine::Vector3 planeStart;   // PlaneModule before the arrival
  float arrivalSeconds = 6.0f;  // showplanetime, also the length of the arrival states
  // Terrain: tiles of tileSize covering [min, max] in x and z, `tileCells` cells per side.
  engine::Vector2 terrainMin, terrainMax;
  float tileSize = 400.0f;
  int tileCells = 40;
  // Walkable region handed to the navigation build (x, z rectangle).
  engine::Vector2 navMin, navMax;
  // Below this rectangle the ground stays under height 0 (a downward ray from 0 finds it).
  engine::Vector2 basinMin, basinMax;
  // A flat strip kept at basin height (the landing approach of ground levels); empty when
  // min > max.
  engine::Vector2 stripMin{1.0f, 1.0f}, stripMax{0.0f, 0.0f};

  [[nodiscard]] static BattleLayout Flight();
  [[nodiscard]] static BattleLayout Ground();
};

// A shape placed many times: `variants` meshes made by `make(seed)`, shared by every copy.
struct PlantKind {
  std::string name;  // object name of each copy
  std::function<engine::MeshData(uint32_t seed)> make;
  int variants = 3;
  enum class Zone { Basin, Surround, Backdrop } zone = Zone::Surround;
  int count = 40;
  float minScale = 0.8f, maxScale = 1.3f;
  const char* tag = kTagSceneObject;
  // Collider: a capsule of this radius and height (0: none) or a sphere when sphere is set.
  float colliderRadius = 0.0f;
  float colliderHeight = 0.0f;
  bool sphereCollider = false;
  float sink = 0.25f;  // pushed into the ground so slopes never show a gap under it
  // Share of copies grown in groves (within `clumpRadius` of a few seeded centres).
  float clump = 0.0f;
  float clumpRadius = 45.0f;
  int layer = kLayerVegetation;
  bool navObstacle = false;
};

// Everything that makes one landscape look like itself.
struct Biome {
  std::string sceneName;
  uint32_t seed = 1;
  BattleLayout layout;

  // Ground shape: rolling noise outside the spawn basin, gentle inside it.
  float hillHeight = 30.0f;
  float farRidgeHeight = 40.0f;  // extra lift beyond the far side of the spawn area
  float hillFrequency = 0.006f;
  float basinDepth = 1.6f;
  float basinRoughness = 0.5f;
  // Optional shaping on top (mesas, dunes): world x, z, height so far -> height.
  std::function<float(float, float, float)> shape;

  // Ground colours: by height (low to high) and slope, with a per-face jitter.
  engine::Color basinColor{0.42f, 0.6f, 0.26f, 1.0f};
  engine::Color lowColor{0.36f, 0.55f, 0.24f, 1.0f};
  engine::Color highColor{0.5f, 0.62f, 0.3f, 1.0f};
  engine::Color slopeColor{0.52f, 0.44f, 0.3f, 1.0f};
  engine::Color cliffColor{0.5f, 0.49f, 0.46f, 1.0f};
  engine::Color peakColor{0.9f, 0.92f, 0.95f, 1.0f};
  float peakHeight = 1e9f;  // above this, peak colour
  float colorJitter = 0.06f;
  // Optional patches on top (sand, snow drifts): x, z, height, colour so far -> colour.
  std::function<engine::Color(float, float, float, const engine::Color&)> paint;

  // Sky, fog, light.
  engine::Color skyTop{0.3f, 0.5f, 0.82f, 1.0f};
  engine::Color skyHorizon{0.78f, 0.85f, 0.92f, 1.0f};
  engine::Color fogColor{0.76f, 0.83f, 0.9f, 1.0f};
  float fogStart = 60.0f, fogEnd = 520.0f;
  engine::Color ambientSky{0.52f, 0.58f, 0.68f, 1.0f};
  engine::Color ambientEquator{0.44f, 0.46f, 0.44f, 1.0f};
  engine::Color ambientGround{0.26f, 0.24f, 0.2f, 1.0f};
  engine::Color sunColor{1.0f, 0.94f, 0.82f, 1.0f};
  float sunIntensity = 1.1f;
  engine::Vector3 sunEuler{45.0f, -30.0f, 0.0f};
  engine::Color fillColor{0.55f, 0.65f, 0.85f, 1.0f};
  float fillIntensity = 0.25f;
  // Colours the wave manager may give the main light (LightColor).
  std::vector<engine::Color> lightColors;

  std::vector<PlantKind> plants;
  engine::Color cloudColor{0.97f, 0.98f, 1.0f, 1.0f};
  // Landscape-specific extras (an airstrip, mesas ...), built after the terrain.
  std::function<void(class SceneBuild&)> extras;
};

// The ground of one scene as plain data: the height function sampled on tiles. Safe to build on
// any thread (the navigation build makes its own copy on the worker).
class GroundShape final {
 public:
  explicit GroundShape(const Biome& biome);
  // The raw height function (exact at the sample points of every tile).
  [[nodiscard]] float Height(float x, float z) const;
  // Height on the drawn triangles, where the tiles are; Height elsewhere.
  [[nodiscard]] float SurfaceHeight(float x, float z) const;
  // 0 inside the spawn basin, rising to 1 across its rim.
  [[nodiscard]] float BasinBlend(float x, float z) const;
  struct Tile {
    engine::Vector3 center;
    engine::Heightfield field;
  };
  [[nodiscard]] const std::vector<Tile>& tiles() const { return tiles_; }

 private:
  const Biome* biome_;
  std::vector<Tile> tiles_;
};

// What a scene builder has at hand while it builds.
class SceneBuild final {
 public:
  SceneBuild(const Biome& biome, const GroundShape& ground);
  const Biome& biome;
  const GroundShape& ground;
  Scatter scatter;
  std::shared_ptr<engine::Material> lit;  // vertex-coloured, lit
  engine::Transform* scenery = nullptr;   // parent of static things

  // A shared mesh made once per build under `key`.
  std::shared_ptr<engine::Mesh> Mesh(const std::string& key, const std::function<engine::MeshData()>& make);
  engine::GameObject* Place(const std::string& name, const std::shared_ptr<engine::Mesh>& mesh,
                            const engine::Vector3& position, float yaw, float scale,
                            engine::Transform* parent = nullptr);
  // Keeps assets alive for the scene's life.
  void Keep(std::shared_ptr<engine::Mesh> mesh);

 private:
  std::vector<std::pair<std::string, std::shared_ptr<engine::Mesh>>> meshes_;
  engine::GameObject* holder_ = nullptr;
};

// The navigation input of a biome's scene: the walkable region's ground and the obstacles.
[[nodiscard]] engine::NavMeshBuildInput BattleNavInput(const Biome& biome);
[[nodiscard]] engine::NavMeshBuildSettings BattleNavSettings(const Biome& biome);

// Builds the whole battle scene of a biome into the active scene.
void BuildBattleScene(const Biome& biome);
// Registers the scene under biome.sceneName with its navigation mesh.
void RegisterBattleScene(std::function<Biome()> makeBiome);

}  // namespace content
