// Ray casts and sphere overlaps against a battle-sized scene: a 200 x 200 m terrain and 200
// animal-like objects (capsule body, sphere head, a box prop every fourth).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

using namespace engine;

namespace {

// Times physics queries against one fixed scene of terrain and animal-like bodies. Each benchmark
// builds its own scene, draws its rays or centres from the scene's generator before the loop, and
// then repeats the same batch, so only the queries are measured. The height function works in
// terrain coordinates from 0 to 200; world positions need 100 added to x and z.
float Ground(float x, float z) { return -8 + 3 * std::sin(x * 0.05f) * std::cos(z * 0.04f); }

struct BattleScene {
  Engine engine;
  std::mt19937 rng{42};

  BattleScene() {
    constexpr int res = 101;
    std::vector<float> h;
    for (int z = 0; z < res; ++z) {
      // 101 samples 2 m apart span the 200 m given to SetHeights; changing res means changing this
      // factor too.
      for (int x = 0; x < res; ++x) h.push_back(Ground(x * 2.0f, z * 2.0f));
    }
    GameObject* t = GameObject::Create("Terrain");
    t->transform()->SetPosition(Vector3(-100, 0, -100));
    t->AddComponent<TerrainCollider>()->SetHeights(res, Vector3(200, 0, 200), h);
    std::uniform_real_distribution<float> u(-95, 95);
    for (int i = 0; i < 200; ++i) {
      const float x = u(rng), z = u(rng);
      GameObject* a = GameObject::Create("animal" + std::to_string(i));
      // Raised 1 m so that the body's centre is above the surface.
      a->transform()->SetPosition(Vector3(x, Ground(x + 100, z + 100) + 1, z));
      a->SetTag("Enemy");
      auto* body = a->AddComponent<CapsuleCollider>();
      body->direction = 2;
      body->height = 2.5f;
      // The head is a child object, so its collider has a transform of its own that follows the
      // body.
      GameObject* head = GameObject::Create("head", a->transform());
      head->transform()->SetLocalPosition(Vector3(0, 0.6f, 1.3f));
      head->AddComponent<SphereCollider>()->radius = 0.35f;
      // True for 0, 4, up to 196, so 50 boxes. With 200 capsules, 200 spheres and the terrain, the
      // scene holds 451 colliders.
      if (i % 4 == 0) a->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    }
    // Brings the colliders up to date now, so the first timed query does not pay for placing them.
    Physics::SyncTransforms();
  }
};

void BM_Raycast10k(benchmark::State& state) {
  BattleScene scene;
  std::uniform_real_distribution<float> u(-95, 95);
  std::vector<Ray> rays;
  for (int i = 0; i < 10000; ++i) {
    const Vector3 from(0, 40, -110);
    // All rays fan out from one point 10 m outside the terrain's edge towards targets at a single
    // height, about -6.1. The farthest target is some 231 m away, well inside the 1000 m limit.
    const Vector3 to(u(scene.rng), Ground(100, 100), u(scene.rng));
    rays.emplace_back(from, to - from);
  }
  int hits = 0;
  for (auto _ : state) {
    for (const Ray& r : rays) {
      RaycastHit hit;
      hits += Physics::Raycast(r, hit, 1000) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

void BM_GroundRay10k(benchmark::State& state) {
  BattleScene scene;
  std::uniform_real_distribution<float> u(-95, 95);
  std::vector<Vector3> tops;
  // Starts 2000 m up and inside the terrain's edges; the ground is near -8, so a ray travels about
  // 2008 m of its allowed 10000.
  for (int i = 0; i < 10000; ++i) tops.emplace_back(u(scene.rng), 2000, u(scene.rng));
  int hits = 0;
  for (auto _ : state) {
    for (const Vector3& p : tops) hits += Physics::Raycast(p, Vector3::down(), 10000) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tops.size()));
}
BENCHMARK(BM_GroundRay10k)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere30_1k(benchmark::State& state) {
  BattleScene scene;
  std::uniform_real_distribution<float> u(-95, 95);
  std::vector<Vector3> centres;
  for (int i = 0; i < 1000; ++i) {
    const float x = u(scene.rng), z = u(scene.rng);
    centres.emplace_back(x, Ground(x + 100, z + 100), z);
  }
  size_t found = 0;
  for (auto _ : state) {
    // A 30 m circle covers about 2827 of the 36100 square metres that hold animals, so a central
    // query meets roughly 16 of the 200, and one near the edge fewer.
    for (const Vector3& c : centres) found += Physics::OverlapSphere(c, 30).size();
  }
  benchmark::DoNotOptimize(found);
  // The total runs over all iterations, hence the division by both; 1000 must match the number of
  // centres.
  state.counters["colliders/query"] = static_cast<double>(found) / (state.iterations() * 1000.0);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(centres.size()));
}
BENCHMARK(BM_OverlapSphere30_1k)->Unit(benchmark::kMillisecond);

// The check every query makes that nothing moved.
void BM_SyncUnchanged(benchmark::State& state) {
  BattleScene scene;
  // The constructor has already synced and nothing moves here, so this is the cost of finding no
  // change.
  for (auto _ : state) Physics::SyncTransforms();
}
BENCHMARK(BM_SyncUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
