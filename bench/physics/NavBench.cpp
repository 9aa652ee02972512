// Navmesh build of a 200 x 200 m battle terrain, path queries, and a frame of 40 walking agents.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshWorld.h"

using namespace engine;

namespace {

// Times navigation on one synthetic terrain: building its mesh, querying paths on it, and stepping
// frames with and without agents. The height function is the common base, sampled into the
// heightfield and called again to set obstacles, path starts and agents on the surface. It takes
// coordinates from 0 to 200 while the world runs from -100 to 100, so callers with world positions
// add 100 first. Random draws come from fixed seeds, which keeps runs comparable.
float Ground(float x, float z) { return -8 + 3 * std::sin(x * 0.05f) * std::cos(z * 0.04f); }

// Samples the terrain row by row, x fastest, so the sample at (x, z) has index z * resolution + x.
// The spacing is 200 / (resolution - 1): 2 m for 101 and 1 m for 201.
NavMeshBuildInput Terrain200(int resolution) {
  std::vector<float> h;
  const float step = 200.0f / static_cast<float>(resolution - 1);
  for (int z = 0; z < resolution; ++z) {
    for (int x = 0; x < resolution; ++x) h.push_back(Ground(x * step, z * step));
  }
  NavMeshBuildInput in;
  in.AddHeightfield(Vector3(-100, 0, -100), resolution, Vector3(200, 0, 200), h);
  // Seeded anew on each call, so every resolution gets the same 40 obstacles. Their centres stay
  // at least 10 m inside the edge.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> u(-90, 90), s(1, 4), yaw(0, 360);
  for (int i = 0; i < 40; ++i) {  // rocks and trees
    const float x = u(rng), z = u(rng), w = s(rng);
    // World to terrain coordinates: an obstacle at the origin reads Ground(100, 100), about -6.1.
    in.AddObstacle(Vector3(x, Ground(x + 100, z + 100), z), Vector3(w, 4, w), yaw(rng));
  }
  return in;
}

void BM_NavMeshBuild200m(benchmark::State& state) {
  const NavMeshBuildInput in = Terrain200(static_cast<int>(state.range(0)));
  NavMeshBuildSettings settings;
  int polys = 0;
  for (auto _ : state) {
    auto r = NavMeshData::Build(in, settings);
    if (!r.data) state.SkipWithError(r.error.c_str());
    polys = r.data ? r.data->polygonCount() : 0;
  }
  state.counters["polygons"] = polys;
}
BENCHMARK(BM_NavMeshBuild200m)->Arg(101)->Arg(201)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cell size trade-off (argument in centimetres), on the 1 m terrain.
void BM_NavMeshBuildCellSize(benchmark::State& state) {
  const NavMeshBuildInput in = Terrain200(201);
  NavMeshBuildSettings settings;
  // An argument of 25 becomes 0.25 m.
  settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  for (auto _ : state) {
    auto r = NavMeshData::Build(in, settings);
    if (!r.data) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_NavMeshBuildCellSize)->Arg(25)->Arg(30)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine is declared first, so it exists before the constructor body installs the mesh and is
// destroyed after the other members.
struct NavScene {
  Engine engine;
  std::mt19937 rng{5};
  std::uniform_real_distribution<float> u{-90, 90};
  NavScene() { NavMeshWorld::Get().SetNavMesh(NavMeshData::Build(Terrain200(101), {}).data); }
};

void BM_PathQuery(benchmark::State& state) {
  NavScene scene;
  NavMeshPath path;
  int ok = 0;
  for (auto _ : state) {
    const Vector3 a(scene.u(scene.rng), 0, scene.u(scene.rng)), b(scene.u(scene.rng), 0, scene.u(scene.rng));
    // The start is lifted onto the surface, while the goal keeps y = 0, which is 5 to 11 m above
    // the ground. The path object is reused between queries.
    ok += NavMeshWorld::Get().CalculatePath(Vector3(a.x, Ground(a.x + 100, a.z + 100), a.z), b, path) ? 1 : 0;
  }
  benchmark::DoNotOptimize(ok);
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// One engine frame with 40 agents walking to random points (a new one on arrival), as the
// spawned animals do. Frames that plan a new path are included.
void BM_Frame40Agents(benchmark::State& state) {
  NavScene scene;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 40; ++i) {
    GameObject* go = GameObject::Create("animal");
    const float x = scene.u(scene.rng), z = scene.u(scene.rng);
    go->transform()->SetPosition(Vector3(x, Ground(x + 100, z + 100), z));
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = 6;
    a->acceleration = 100;
    agents.push_back(a);
  }
  // One untimed step after the agents are added, before measuring begins.
  scene.engine.Step();
  for (auto _ : state) {
    for (NavMeshAgent* a : agents) {
      // The distance is read only when no path is pending, so an agent still waiting for its route
      // is not sent elsewhere.
      if (!a->pathPending() && a->remainingDistance() <= 0.1f) {
        a->SetDestination(Vector3(scene.u(scene.rng), 0, scene.u(scene.rng)));
      }
    }
    scene.engine.Step();
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_Frame40Agents)->Unit(benchmark::kMicrosecond);

// The engine frame alone, for comparison.
void BM_FrameNoAgents(benchmark::State& state) {
  // Same scene as the agent benchmark, so the difference between the two is roughly what 40 agents
  // cost.
  NavScene scene;
  for (auto _ : state) scene.engine.Step();
}
BENCHMARK(BM_FrameNoAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
