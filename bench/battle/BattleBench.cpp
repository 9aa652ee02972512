// One frame of a full battle, headless: the first battle scene at level 3 started as the program
// starts it (the persistent root, then the scene and its wave: 40 animals, 3 ammunition boxes),
// stepped a frame at a time on the virtual clock. The goal is at most 0.05 ms a frame (300 times
// real time at 60 frames a second); "realTime" is how many times faster than real time it runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "animals/AnmBase.h"
#include "battle/BattleLauncher.h"
#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "content/PersistentRoot.h"
#include "content/scenes/BattleScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// A battle in an engine of its own, with a data folder of its own (never the player's).
class Battle {
 public:
  Battle() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const char* assets = std::getenv("TW_ASSETS_DIR");
    engine::Resources::SetAssetsRoot(assets && *assets ? assets : tw::settings::kSourceAssetsDir);
    std::string folder = (fs::temp_directory_path() / "tw-battle-bench-XXXXXX").string();
    if (::mkdtemp(folder.data())) data_ = folder;
    engine::Application::SetPersistentDataPath(data_);
    engine::Engine::Options options;
    options.seed = 7;
    engine_ = std::make_unique<engine::Engine>(options);
    engine::PlayerPrefs::Load(data_);
    engine::HeadlessBackend::Install(*engine_, 1280, 720);
    content::RegisterBattleScenes();
    (void)PersistentRoot::Build();
    const BattleLauncher::StartPlan plan = BattleLauncher::PlanStart("场景1", 3);
    if (!plan.error.empty() || !BattleLauncher::OpenStart(plan)) {
      error_ = "the battle did not open: " + plan.error;
      return;
    }
    engine_->Step(3);  // the battle starts after its first frame
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState != GameState::Battle) error_ = "the game is not in a battle after the start";
  }
  ~Battle() {
    engine_.reset();
    std::error_code ec;
    if (!data_.empty()) fs::remove_all(data_, ec);
  }

  [[nodiscard]] const std::string& error() const { return error_; }
  engine::Engine& engine() { return *engine_; }
  [[nodiscard]] static int AnimalsAlive() {
    int alive = 0;
    if (const WaveManager* wave = WaveManager::instance()) {
      for (const auto& a : wave->AnmBaseList) alive += a && a->hp > 0 ? 1 : 0;
    }
    return alive;
  }

 private:
  std::string data_;
  std::unique_ptr<engine::Engine> engine_;
  std::string error_;
};

void BM_BattleFrame(benchmark::State& state) {
  Battle battle;
  if (!battle.error().empty()) {
    state.SkipWithError(battle.error().c_str());
    return;
  }
  const int animals = Battle::AnimalsAlive();
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
  const uint64_t syncedBefore = physics.syncedObjects();
  for (auto _ : state) battle.engine().Step(1);
  state.counters["animals"] = animals;
  state.counters["behaviours"] = static_cast<double>(battle.engine().behaviours().size());
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  // Bullet objects moved a frame: what the collider sync could not skip.
  state.counters["synced"] = benchmark::Counter(static_cast<double>(physics.syncedObjects() - syncedBefore) /
                                                static_cast<double>(state.iterations()));
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["realTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
