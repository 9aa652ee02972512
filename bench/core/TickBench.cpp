#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace {

class Spinner final : public engine::MonoBehaviour {
 public:
  void Update() override { transform()->Rotate(engine::Vector3::up(), 90.0f * 0.016f); }
};

// One frame of the engine with N active behaviours that each touch their transform.
void BM_TickWithBehaviours(benchmark::State& state) {
  engine::Engine engine;
  const int n = static_cast<int>(state.range(0));
  engine::GameObject* root = engine::GameObject::Create("Root");
  for (int i = 0; i < n; ++i) {
    engine::GameObject::Create("Spinner", root->transform())->AddComponent<Spinner>();
  }
  engine.Step(2);
  for (auto _ : state) engine.Step(1);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TickWithBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Switching a parent off and on again: the walk over N children with a behaviour each (a panel
// of rows, a pooled flock), both ways.
void BM_SetActiveTree(benchmark::State& state) {
  engine::Engine engine;
  const int n = static_cast<int>(state.range(0));
  engine::GameObject* root = engine::GameObject::Create("Root");
  for (int i = 0; i < n; ++i) {
    engine::GameObject::Create("Row", root->transform())->AddComponent<Spinner>();
  }
  engine.Step(2);
  for (auto _ : state) {
    root->SetActive(false);
    root->SetActive(true);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SetActiveTree)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
