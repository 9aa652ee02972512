// Loading a battle scene: its objects, colliders and meshes plus its navigation mesh, once with
// an empty navigation cache (the first load of a scene in a run) and once from the cache (every
// later load, which must stay well under a frame budget of background work: 50 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "content/scenes/BattleScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshCache.h"

namespace {

struct Quiet {
  Quiet() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    if (const char* assets = std::getenv("TW_ASSETS_DIR")) engine::Resources::SetAssetsRoot(assets);
  }
};

void LoadScene(benchmark::State& state, bool cached) {
  static Quiet quiet;
  const std::string& name = content::BattleSceneNames()[static_cast<size_t>(state.range(0))];
  engine::Engine engine;
  content::RegisterBattleScenes();
  if (cached) engine.LoadSceneNow(name);  // fills the cache
  for (auto _ : state) {
    if (!cached) {
      state.PauseTiming();
      engine::NavMeshCache::Global().Clear();
      state.ResumeTiming();
    }
    if (!engine.LoadSceneNow(name)) state.SkipWithError("scene did not load");
  }
  state.SetLabel(name);
}

void BM_SceneLoadCold(benchmark::State& state) { LoadScene(state, false); }
void BM_SceneLoadCached(benchmark::State& state) { LoadScene(state, true); }

BENCHMARK(BM_SceneLoadCold)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneLoadCached)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
