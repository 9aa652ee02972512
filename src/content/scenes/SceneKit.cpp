#include "content/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <sstream>

#include "content/animals/ResidentAnimals.h"
#include "content/scenes/BattleScene.h"
#include "content/scenes/Noise.h"
#include "content/scenes/PlaneModel.h"
#include "content/scenes/Weather.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Keeps the meshes and materials of a scene alive while it is loaded.
class SceneAssets final : public engine::MonoBehaviour {
 public:
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  std::vector<std::shared_ptr<engine::Material>> materials;
};

Color Mix(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}
Color Shade(const Color& c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Color GroundColor(const Biome& b, const GroundShape& g, float x, float z, float h, float ny, uint32_t face) {
  const float slope = 1.0f - ny;
  const float hillShare = std::clamp(h / std::max(1.0f, b.hillHeight + b.farRidgeHeight * 0.5f), 0.0f, 1.0f);
  Color c = Mix(b.lowColor, b.highColor, hillShare);
  c = Mix(b.basinColor, c, g.BasinBlend(x, z));
  if (slope > 0.22f) c = Mix(c, b.slopeColor, (slope - 0.22f) / 0.12f);
  if (slope > 0.42f) c = Mix(c, b.cliffColor, (slope - 0.42f) / 0.12f);
  if (h > b.peakHeight && slope < 0.5f) c = Mix(c, b.peakColor, (h - b.peakHeight) / 6.0f);
  if (b.paint) c = b.paint(x, z, h, c);
  const float jitter = (LatticeValue(b.seed + 991u, static_cast<int>(face), 17) - 0.5f) * 2.0f * b.colorJitter;
  return Shade(c, 1.0f + jitter);
}

// One chunk of a tile: cells [x0, x1) × [z0, z1), split as the heightfield samples them.
engine::MeshData TileChunk(const Biome& b, const GroundShape& g, const GroundShape::Tile& t, int x0, int x1,
                           int z0, int z1) {
  engine::MeshData m;
  const engine::Heightfield& f = t.field;
  auto P = [&](int ix, int iz) { return f.SamplePoint(ix, iz); };
  uint32_t face = static_cast<uint32_t>(t.center.x * 7.0f + t.center.z * 13.0f);
  auto tri = [&](const Vector3& a, const Vector3& c1, const Vector3& c2) {
    const Vector3 n = Vector3::Cross(c1 - a, c2 - a).normalized();
    const float ny = std::fabs(n.y);
    const Vector3 mid = (a + c1 + c2) / 3.0f;
    const Color col = GroundColor(b, g, t.center.x + mid.x, t.center.z + mid.z, mid.y, ny, ++face);
    m.AddTriangleFacing(a, c1, c2, col, Vector3::up());
  };
  for (int cz = z0; cz < z1; ++cz) {
    for (int cx = x0; cx < x1; ++cx) {
      const Vector3 p00 = P(cx, cz), p10 = P(cx + 1, cz), p01 = P(cx, cz + 1), p11 = P(cx + 1, cz + 1);
      if (!engine::Heightfield::FlipsDiagonal(cx, cz)) {
        tri(p00, p10, p11);
        tri(p00, p11, p01);
      } else {
        tri(p00, p10, p01);
        tri(p11, p01, p10);
      }
    }
  }
  return m;
}

struct Placement {
  int kind = 0;
  int variant = 0;
  Vector3 position;
  float yaw = 0;
  float scale = 1;
};

// Where every plant goes: a pure function of the biome, so the navigation build (on a worker
// thread) and the scene builder agree on the obstacles.
std::vector<Placement> PlantPlacements(const Biome& b, const GroundShape& g) {
  std::vector<Placement> out;
  const BattleLayout& l = b.layout;
  Scatter rnd(b.seed * 31u + 5u);
  const Vector3 boxMin = l.spawnCenter - l.spawnSize * 0.5f;
  const Vector3 boxMax = l.spawnCenter + l.spawnSize * 0.5f;
  auto inBasin = [&](float x, float z) {
    return x >= l.basinMin.x && x <= l.basinMax.x && z >= l.basinMin.y && z <= l.basinMax.y;
  };
  auto inStrip = [&](float x, float z) {
    return x >= l.stripMin.x - 8.0f && x <= l.stripMax.x + 8.0f && z >= l.stripMin.y - 8.0f && z <= l.stripMax.y + 8.0f;
  };
  auto nearPlayerView = [&](float x, float z) {
    // Ground levels: nothing right in front of the player, so the charge can be seen.
    if (!l.ground) return false;
    const float dx = x - l.player.x, dz = z - l.player.z;
    return dx * dx + dz * dz < 28.0f * 28.0f;
  };
  for (size_t k = 0; k < b.plants.size(); ++k) {
    const PlantKind& kind = b.plants[k];
    int placed = 0;
    // Grove centres for this kind, anywhere its zone allows.
    std::vector<Vector2> groves;
    for (int i = 0; i < 14 && kind.clump > 0.0f; ++i) {
      if (kind.zone == PlantKind::Zone::Basin) {
        groves.emplace_back(rnd.Range(boxMin.x, boxMax.x), rnd.Range(boxMin.z, boxMax.z));
      } else {
        groves.emplace_back(rnd.Range(l.terrainMin.x, l.terrainMax.x), rnd.Range(l.terrainMin.y, l.terrainMax.y));
      }
    }
    for (int attempt = 0; attempt < kind.count * 20 && placed < kind.count; ++attempt) {
      float x = 0, z = 0;
      const bool inGrove = !groves.empty() && rnd.Next() < kind.clump;
      if (inGrove) {
        const Vector2& c = groves[static_cast<size_t>(rnd.Index(static_cast<int>(groves.size())))];
        const float a = rnd.Range(0.0f, 6.2832f), d = kind.clumpRadius * std::sqrt(rnd.Next());
        x = c.x + std::cos(a) * d;
        z = c.y + std::sin(a) * d;
        const bool basinZone = kind.zone == PlantKind::Zone::Basin;
        if (basinZone != (x >= boxMin.x && x <= boxMax.x && z >= boxMin.z && z <= boxMax.z)) continue;
        if (kind.zone == PlantKind::Zone::Surround && inBasin(x, z)) continue;
        if (x < l.terrainMin.x + 5 || x > l.terrainMax.x - 5 || z < l.terrainMin.y + 5 || z > l.terrainMax.y - 5)
          continue;
      }
      if (!inGrove) switch (kind.zone) {
        case PlantKind::Zone::Basin:
          if (kind.colliderRadius > 0.0f) {
            x = rnd.Range(boxMin.x, boxMax.x);
            z = rnd.Range(boxMin.z, boxMax.z);
          } else {
            // Grass and flowers also grow between the player and the spawn area.
            x = rnd.Range(l.basinMin.x, l.basinMax.x);
            z = rnd.Range(l.basinMin.y, l.basinMax.y);
          }
          break;
        case PlantKind::Zone::Surround: {
          x = rnd.Range(l.terrainMin.x + 10.0f, l.terrainMax.x - 10.0f);
          z = rnd.Range(l.terrainMin.y + 10.0f, l.terrainMax.y - 10.0f);
          if (inBasin(x, z)) continue;
          // Denser near the hunting ground, where the player looks.
          const float dx = std::max({l.basinMin.x - x, 0.0f, x - l.basinMax.x});
          const float dz = std::max({l.basinMin.y - z, 0.0f, z - l.basinMax.y});
          if (rnd.Next() > std::max(0.06f, 1.0f - std::sqrt(dx * dx + dz * dz) / 160.0f)) continue;
          break;
        }
        case PlantKind::Zone::Backdrop:
          x = rnd.Range(l.basinMax.x + 15.0f, std::min(l.terrainMax.x - 10.0f, l.basinMax.x + 230.0f));
          z = rnd.Range(l.terrainMin.y + 10.0f, l.terrainMax.y - 10.0f);
          break;
      }
      if (kind.colliderRadius > 0.0f && (nearPlayerView(x, z) || inStrip(x, z))) continue;
      const Vector3 n = [&] {
        const float e = 1.5f;
        const float dx = g.SurfaceHeight(x + e, z) - g.SurfaceHeight(x - e, z);
        const float dz = g.SurfaceHeight(x, z + e) - g.SurfaceHeight(x, z - e);
        return Vector3(-dx, 2.0f * e, -dz).normalized();
      }();
      if (n.y < 0.8f) continue;  // nothing grows on cliffs
      Placement p;
      p.kind = static_cast<int>(k);
      p.variant = rnd.Index(std::max(1, kind.variants));
      p.scale = rnd.Range(kind.minScale, kind.maxScale);
      p.yaw = rnd.Range(0.0f, 360.0f);
      p.position = {x, g.SurfaceHeight(x, z) - kind.sink * p.scale, z};
      out.push_back(p);
      ++placed;
    }
  }
  return out;
}

void SetUpSky(const Biome& b) {
  using engine::RenderSettings;
  RenderSettings::fog = true;
  RenderSettings::fogMode = engine::FogMode::Linear;
  RenderSettings::fogColor = b.fogColor;
  RenderSettings::fogStartDistance = b.fogStart;
  RenderSettings::fogEndDistance = b.fogEnd;
  RenderSettings::skyTopColor = b.skyTop;
  RenderSettings::skyHorizonColor = b.skyHorizon;
  RenderSettings::ambientMode = engine::AmbientMode::Trilight;
  RenderSettings::ambientSkyColor = b.ambientSky;
  RenderSettings::ambientEquatorColor = b.ambientEquator;
  RenderSettings::ambientGroundColor = b.ambientGround;
}

std::vector<engine::AudioClip*> LoadCries() {
  // The index lists the cries in class order, one "file<TAB>class<TAB>note" per line.
  std::vector<engine::AudioClip*> clips;
  const auto index = engine::Resources::LoadText("Audio/Cries/index.txt");
  if (!index) {
    engine::Log::Error("Battle scene: the cry index Audio/Cries/index.txt is missing");
    return clips;
  }
  std::istringstream in(*index);
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    std::string file = line.substr(0, tab);
    if (file.empty()) continue;
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0) file.resize(file.size() - 4);
    if (engine::AudioClip* clip = engine::AudioClip::Load("Audio/Cries/" + file)) clips.push_back(clip);
  }
  return clips;
}

GameObject* MakeLight(const std::string& name, const Vector3& euler, const Color& color, float intensity,
                      Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetRotation(Quaternion::Euler(euler));
  auto* light = go->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = color;
  light->intensity = intensity;
  return go;
}

}  // namespace

SceneBuild::SceneBuild(const Biome& b, const GroundShape& g) : biome(b), ground(g), scatter(b.seed) {
  holder_ = GameObject::Create("SceneAssets");
  holder_->AddComponent<SceneAssets>();
  lit = engine::Material::Create("Standard");
  lit->SetName(b.sceneName + " ground");
  holder_->GetComponent<SceneAssets>()->materials.push_back(lit);
}

std::shared_ptr<engine::Mesh> SceneBuild::Mesh(const std::string& key,
                                              const std::function<engine::MeshData()>& make) {
  for (const auto& [k, m] : meshes_) {
    if (k == key) return m;
  }
  auto mesh = make().ToMesh(key);
  meshes_.emplace_back(key, mesh);
  Keep(mesh);
  return mesh;
}

void SceneBuild::Keep(std::shared_ptr<engine::Mesh> mesh) {
  holder_->GetComponent<SceneAssets>()->meshes.push_back(std::move(mesh));
}

GameObject* SceneBuild::Place(const std::string& name, const std::shared_ptr<engine::Mesh>& mesh,
                              const Vector3& position, float yaw, float scale, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent ? parent : scenery);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
  go->transform()->SetLocalScale({scale, scale, scale});
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(lit);
  return go;
}

engine::NavMeshBuildSettings BattleNavSettings(const Biome& biome) {
  engine::NavMeshBuildSettings s;
  // The flight levels' spawn area is long: coarser voxels keep its build in the same time as a
  // small square one.
  s.cellSize = biome.layout.ground ? 0.5f : 0.8f;
  s.cellHeight = 0.2f;
  s.agentRadius = 0.6f;
  s.agentMaxClimb = 1.0f;
  s.detailSampleDistance = 6.0f;
  s.detailSampleMaxError = 0.3f;
  s.maxEdgeLength = 24.0f;
  return s;
}

engine::NavMeshBuildInput BattleNavInput(const Biome& biome) {
  const GroundShape ground(biome);
  const BattleLayout& l = biome.layout;
  engine::NavMeshBuildInput input;
  const float step = 4.0f;
  const int nx = static_cast<int>(std::ceil((l.navMax.x - l.navMin.x) / step)) + 1;
  const int nz = static_cast<int>(std::ceil((l.navMax.y - l.navMin.y) / step)) + 1;
  // AddHeightfield wants a square sample grid: use the longer side and leave the rest out by
  // building the rectangle row by row as triangles.
  std::vector<Vector3> verts;
  verts.reserve(static_cast<size_t>(nx) * nz);
  for (int iz = 0; iz < nz; ++iz) {
    for (int ix = 0; ix < nx; ++ix) {
      const float x = std::min(l.navMax.x, l.navMin.x + step * static_cast<float>(ix));
      const float z = std::min(l.navMax.y, l.navMin.y + step * static_cast<float>(iz));
      verts.emplace_back(x, ground.SurfaceHeight(x, z), z);
    }
  }
  std::vector<int> tris;
  tris.reserve(static_cast<size_t>(nx - 1) * (nz - 1) * 6);
  for (int iz = 0; iz + 1 < nz; ++iz) {
    for (int ix = 0; ix + 1 < nx; ++ix) {
      const int a = iz * nx + ix, b = a + nx;
      tris.insert(tris.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  input.AddTriangles(verts, tris);
  for (const Placement& p : PlantPlacements(biome, ground)) {
    const PlantKind& kind = biome.plants[static_cast<size_t>(p.kind)];
    if (!kind.navObstacle || kind.colliderRadius <= 0.0f) continue;
    if (p.position.x < l.navMin.x - 5 || p.position.x > l.navMax.x + 5 || p.position.z < l.navMin.y - 5 ||
        p.position.z > l.navMax.y + 5)
      continue;
    const float r = kind.colliderRadius * p.scale;
    input.AddObstacle(p.position + Vector3(0.0f, 2.0f, 0.0f), {r * 2.0f, 4.0f, r * 2.0f});
  }
  return input;
}

void BuildBattleScene(const Biome& b) {
  SetUpSky(b);
  const GroundShape ground(b);
  SceneBuild build(b, ground);
  const BattleLayout& l = b.layout;
  BattleSceneObjects o;

  GameObject* scenery = GameObject::Create("Scenery");
  build.scenery = scenery->transform();

  // Ground tiles: a collider per tile (its corner is the object's origin) and 2 × 2 drawn chunks.
  GameObject* terrain = GameObject::Create("Terrain", build.scenery);
  terrain->SetTag(kTagSceneObject);
  int tileIndex = 0;
  for (const GroundShape::Tile& t : ground.tiles()) {
    const float half = l.tileSize * 0.5f;
    GameObject* tile = GameObject::Create("Tile" + std::to_string(tileIndex++), terrain->transform());
    tile->SetTag(kTagSceneObject);
    tile->transform()->SetPosition({t.center.x - half, 0.0f, t.center.z - half});
    auto* collider = tile->AddComponent<engine::TerrainCollider>();
    collider->SetHeights(t.field.resolution() + 1, {l.tileSize, 1.0f, l.tileSize}, t.field.heights());
    const int n = t.field.resolution();
    for (int cz = 0; cz < 2; ++cz) {
      for (int cx = 0; cx < 2; ++cx) {
        auto mesh = TileChunk(b, ground, t, n * cx / 2, n * (cx + 1) / 2, n * cz / 2, n * (cz + 1) / 2)
                        .ToMesh("Ground");
        build.Keep(mesh);
        GameObject* chunk = GameObject::Create("Chunk", tile->transform());
        chunk->SetTag(kTagSceneObject);
        chunk->transform()->SetLocalPosition({half, 0.0f, half});
        chunk->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        chunk->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(build.lit);
      }
    }
  }

  // Plants and rocks: every copy of a kind shares its variant meshes.
  GameObject* plants = GameObject::Create("Vegetation", build.scenery);
  for (const Placement& p : PlantPlacements(b, ground)) {
    const PlantKind& kind = b.plants[static_cast<size_t>(p.kind)];
    const std::string key = kind.name + "#" + std::to_string(p.variant);
    auto mesh = build.Mesh(key, [&] { return kind.make(b.seed * 17u + static_cast<uint32_t>(p.variant) * 7919u); });
    GameObject* go = build.Place(kind.name, mesh, p.position, p.yaw, p.scale, plants->transform());
    go->SetTag(kind.tag);
    go->SetLayer(kind.layer);
    if (kind.colliderRadius > 0.0f) {
      if (kind.sphereCollider) {
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->radius = kind.colliderRadius;
        c->center = {0.0f, kind.colliderHeight, 0.0f};
      } else {
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        c->radius = kind.colliderRadius;
        c->height = std::max(kind.colliderHeight, kind.colliderRadius * 2.0f);
        c->center = {0.0f, c->height * 0.5f, 0.0f};
      }
    }
  }
  if (b.extras) b.extras(build);

  // The spawn area, its mesh hidden by the wave manager when the level starts. No collider: the
  // downward spawn rays must reach the ground.
  GameObject* enemyBody = GameObject::Create("EnemyBody");
  enemyBody->transform()->SetPosition(l.spawnCenter);
  enemyBody->transform()->SetLocalScale(l.spawnSize);
  {
    auto mesh = build.Mesh("SpawnBox", [] { return engine::MeshKit::Box(Vector3::one(), {1.0f, 0.3f, 0.2f, 1.0f}); });
    enemyBody->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    enemyBody->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(build.lit);
  }
  o.enemyBody = enemyBody;

  // The path: the shooting point and its end (an airfield).
  Vector3 playerPos = l.player;
  if (l.ground) playerPos.y = ground.SurfaceHeight(l.player.x, l.player.z) + 1.7f;
  GameObject* player = GameObject::Create("Player");
  player->transform()->SetPosition(playerPos);
  o.player = player;
  GameObject* pathEnd = GameObject::Create("JiChangCamera");
  pathEnd->transform()->SetPosition(l.ground ? playerPos + Vector3(0.0f, 0.0f, 400.0f) : l.pathEnd);
  o.jiChangCamera = pathEnd;

  // The plane waits on the ground: beside the player on ground levels (it lands there), at the
  // airfield by the path's end on flight levels (the arrival takes it to the player).
  GameObject* plane = BuildPlane(nullptr, l.arrivalSeconds, true);
  Vector3 planePos = l.planeStart;
  planePos.y = ground.SurfaceHeight(planePos.x, planePos.z) + kPlaneWheelDepth;
  plane->transform()->SetPosition(planePos);
  o.plane = plane;
  o.planeCamera = plane->transform()->Find("Body/PlaneModuleCamer")->gameObject();
  o.planeAudio = plane->transform()->Find("planeaudio")->gameObject();

  // Lights: a warm key and a cool fill.
  GameObject* lighting = GameObject::Create("Lighting");
  o.mainLight = MakeLight("mainLight", b.sunEuler, b.sunColor, b.sunIntensity, lighting->transform());
  o.fillLight = MakeLight("FillLight", {30.0f, b.sunEuler.y + 160.0f, 0.0f}, b.fillColor, b.fillIntensity,
                          lighting->transform());

  // The overview camera, which is also the view rig: the game moves it along the path, the
  // weapon is created as its child.
  GameObject* rig = GameObject::Create("SceneCamera");
  rig->SetTag("MainCamera");
  rig->transform()->SetPosition(playerPos);
  rig->transform()->SetRotation(l.ground ? Quaternion::Euler(4.0f, 90.0f, 0.0f) : Quaternion::Euler(22.0f, 80.0f, 0.0f));
  auto* cam = rig->AddComponent<engine::Camera>();
  cam->fieldOfView = 60.0f;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = std::max(700.0f, b.fogEnd + 100.0f);
  cam->layerCullDistances.assign(32, 0.0f);
  cam->layerCullDistances[kLayerDetail] = 90.0f;
  rig->AddComponent<engine::AudioListener>();
  o.sceneCamera = rig;

  // Weather rides with the view; clouds drift over the whole map.
  WeatherObjects weather = BuildWeather(rig->transform(), b);
  o.rain = weather.rain;
  o.snow = weather.snow;
  o.sand = weather.sand;
  o.rainLight = weather.rainLight;
  CloudObjects clouds = BuildCloudField(b, build);
  o.cloudField = clouds.field;
  o.cloudTemplates = clouds.templates;
  o.cloudBox = clouds.box;
  o.cloudCount = clouds.count;

  o.cries = LoadCries();
  o.lightColors = b.lightColors;
  o.showplanetime = l.arrivalSeconds;
  o.groundLevel = l.ground;

  GameObject* manager = GameObject::Create("WaveManager");
  o.waveManager = manager;
  AttachBattleBehaviours(o);
  // The herds and flocks that live in some scenes, under the wave manager.
  animals::PlaceResidentAnimals(b.sceneName, o.waveManager, o.player, o.enemyBody);
}

namespace {

// The battle scenes' navigation inputs by scene name, for a build ahead of the load.
struct NavigationSources {
  struct Source {
    std::function<Biome()> makeBiome;
    engine::NavMeshBuildSettings settings;
  };
  std::mutex mutex;
  std::map<std::string, Source> byScene;
  // Builds still running; a future's destructor waits for its build, so none outlives the process.
  std::vector<std::future<void>> builds;

  static NavigationSources& Get() {
    // The cache first: it is then destroyed after the builds that fill it are waited for.
    (void)engine::NavMeshCache::Global();
    static NavigationSources sources;
    return sources;
  }
};

}  // namespace

void RegisterBattleScene(std::function<Biome()> makeBiome) {
  const Biome probe = makeBiome();
  const std::string name = probe.sceneName;
  {
    NavigationSources& sources = NavigationSources::Get();
    std::lock_guard lock(sources.mutex);
    sources.byScene[name] = {makeBiome, BattleNavSettings(probe)};
  }
  engine::NavMeshSurface::RegisterScene(
      name, [makeBiome](engine::Scene&) { BuildBattleScene(makeBiome()); },
      [makeBiome] { return BattleNavInput(makeBiome()); }, BattleNavSettings(probe));
}

bool PrepareNavigationAhead(const std::string& name) {
  NavigationSources& sources = NavigationSources::Get();
  std::lock_guard lock(sources.mutex);
  const auto it = sources.byScene.find(name);
  if (it == sources.byScene.end()) return false;
  // Finished builds go; the cache keeps their meshes.
  std::erase_if(sources.builds, [](const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // Plain data in, a cached mesh out: the same work as a background load's preparation. A load on
  // the main thread asking for the same scene meanwhile waits for this build, then finds it.
  sources.builds.push_back(std::async(std::launch::async, [name, source = it->second] {
    (void)engine::NavMeshCache::Global().GetOrBuild(name, BattleNavInput(source.makeBiome()), source.settings);
  }));
  return true;
}

}  // namespace content
