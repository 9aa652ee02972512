// A battle's worth of animals on a flat 400 × 400 m ground with its navigation mesh: 30 ground
// animals and 10 birds made from the real templates as the spawner makes them, and 3 ammunition
// boxes. BM_AnimalLogic is the per-frame logic of the 43 (their Update calls); BM_BattleFrame is
// a whole headless frame with them (agents, animators, physics sync included).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "animals/BirdBase.h"
#include "animals/GroundAniBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "battle/GameManager.h"
#include "battle/PropBulletBox.h"
#include "battle/WaveManager.h"
#include "content/AudioPrefabs.h"
#include "content/animals/Animals.h"
#include "data/MyData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/random/Random.h"

namespace {

// Builds one silent battle per benchmark and times it in two ways. The constructor lays the
// ground, the navigation mesh and the managers first, then makes the animals and crates that stand
// on them, keeps a raw pointer to each of their controllers in logic, and steps the engine before
// any timing starts. One benchmark calls Update through those pointers, the other steps the whole
// engine. The pointers refer to objects of the engine held beside them, so they must not be used
// once it is reset.
struct Battle {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  std::vector<engine::MonoBehaviour*> logic;

  Battle() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    (void)MyData::InitMyData();
    content::animals::RegisterAnimalPrefabs();
    RegisterAudioPrefabs();
    constexpr float half = 200.0f;
    engine::GameObject* ground = engine::GameObject::Create("ground");
    ground->transform()->SetPosition(engine::Vector3(-half, 0, -half));
    // The ground object sits at the corner (-200, 0, -200), so its 400 m reach from -200 to 200
    // around the origin. The 5 x 5 = 25 heights lie 100 m apart. The vector's length has to stay
    // the square of the resolution.
    ground->AddComponent<engine::TerrainCollider>()->SetHeights(5, engine::Vector3(2 * half, 1, 2 * half),
                                                                  std::vector<float>(25, 0.0f));
    engine::NavMeshBuildInput input;
    // Same corner and extent as the collider, but 41 samples a side: 400 / 40 = 10 m apart.
    input.AddHeightfield(engine::Vector3(-half, 0, -half), 41, engine::Vector3(2 * half, 0, 2 * half),
                         std::vector<float>(41 * 41, 0.0f));
    engine::NavMeshWorld::Get().SetNavMesh(engine::NavMeshData::Build(input, {}).data);
    engine::GameObject* gm = engine::GameObject::Create("GameManager");
    engine::GameObject::Create("BulletPool", gm->transform());
    gm->AddComponent<GameManager>()->gameState = GameState::Battle;
    engine::GameObject* box = engine::GameObject::Create("EnemyBody");
    box->transform()->SetLocalScale(engine::Vector3(300, 1, 300));
    auto* wave = engine::GameObject::Create("WaveManager")->AddComponent<WaveManager>();
    wave->EnemyBody = box->transform();
    // Switched off before the first step; the loop below only calls it directly, for positions.
    wave->SetEnabled(false);

    const auto rows = MyData::myenemydatas();
    int ground_ = 0, birds = 0;
    // Goes round the data rows until both quotas are full. Once 10 birds exist, further bird rows
    // are skipped while ground rows still count up to 30. The table needs at least one row of each
    // kind, or the loop cannot end.
    for (size_t i = 0; ground_ < 30 || birds < 10; ++i) {
      const MyEnemyData& row = rows[i % rows.size()];
      if (row.bird ? birds >= 10 : ground_ >= 30) continue;
      const std::string path = row.bird ? std::string(WaveManager::kBirdFolder) + row.name
                                        : std::string(WaveManager::kGroundFolder) + row.name + "_fixed";
      engine::GameObject* go = engine::Object::Instantiate(engine::Resources::LoadPrefab(path));
      AnmBase* c = row.bird ? static_cast<AnmBase*>(go->GetComponent<GroundAniBirdBase>())
                            : static_cast<AnmBase*>(go->GetComponent<GroundAniBase2>());
      c->size = engine::Random::Range(0.5f, 1.5f);
      c->SetData(row, box->transform());
      if (auto* geo = go->GetComponent<GroundAniBase>()) {
        // Taken over before the component that holds it is destroyed, as geo is invalid
        // afterwards.
        c->bloodUI = geo->bloodUI;
        engine::Object::DestroyImmediate(geo);
      }
      if (auto* geo = go->GetComponent<BirdBase>()) {
        c->bloodUI = geo->bloodUI;
        engine::Object::DestroyImmediate(geo);
      }
      engine::Vector3 p = wave->GetAScenePosition();
      // Birds keep the drawn x and z but start 30 m up; ground animals keep the drawn height.
      if (row.bird) p.y = 30;
      go->transform()->SetPosition(p);
      logic.push_back(c);
      (row.bird ? birds : ground_)++;
    }
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* crate = engine::GameObject::Create("BulletBox");
      auto* prop = crate->AddComponent<PropBulletBox>();
      prop->Curve = {{0, 0}, {0.5f, 1}, {1, 0}};
      crate->transform()->SetPosition(engine::Vector3(static_cast<float>(i) * 10.0f, 50, 100));
      logic.push_back(prop);
    }
    // Start-up work and the first 120 frames happen here, outside both timed loops.
    engine->Step(120);
  }
  ~Battle() {
    // Reset by hand so that anything logged during teardown still meets the silent sink; left to
    // the member destructors, it would run after ResetSink.
    engine.reset();
    engine::Log::ResetSink();
  }
};

void BM_AnimalLogic(benchmark::State& state) {
  Battle battle;
  int frame = 0;
  for (auto _ : state) {
    for (engine::MonoBehaviour* b : battle.logic) b->Update();
    // Now and then a real frame, so agents arrive and states move on as in play.
    if (++frame % 64 == 0) {
      // Frames 64, 128 and so on run with the clock stopped, so only the direct Update calls are
      // measured.
      state.PauseTiming();
      battle.engine->Step(1);
      state.ResumeTiming();
    }
  }
  // One item is one Update call: 43 for each iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(battle.logic.size()));
}
BENCHMARK(BM_AnimalLogic)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame(benchmark::State& state) {
  Battle battle;
  for (auto _ : state) battle.engine->Step(1);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
