// "AnimalsAtPlay": the meadow battle scene seen from close by its spawn area, with some of the
// spawned animals brought together in front of the camera: a few walking, a few startled into
// a run, birds gliding over them. For looking at the animals in a real scene.
#include <vector>

#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "content/animals/Animals.h"
#include "content/scenes/Landscapes.h"
#include "content/scenes/SceneKit.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

namespace content::animals {
namespace {

class ShowcaseDirector final : public engine::MonoBehaviour {
 public:
  void Update() override {
    if (++frame_ != 3) return;
    WaveManager* wave = WaveManager::instance();
    engine::GameObject* camera = engine::GameObject::Find("SceneCamera");
    if (wave == nullptr || wave->EnemyBody == nullptr || camera == nullptr) return;
    Vector3 centre = wave->EnemyBody->position();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(engine::Ray(Vector3(centre.x, 2000, centre.z), Vector3::down()), hit, 10000)) {
      centre = hit.point;
    }
    int placed = 0;
    for (GroundAniBase2* a : engine::FindObjectsOfType<GroundAniBase2>()) {
      if (placed >= 8) break;
      const Vector3 at = centre + Vector3(static_cast<float>(placed % 4) * 7.0f - 10.0f, 0,
                                          static_cast<float>(placed / 4) * 9.0f - 4.0f);
      if (engine::NavMeshAgent* agent = a->navmesh.Get()) agent->Warp(at);
      // Every other one is startled into a run.
      if (placed % 2 == 1) a->BeShock();
      ++placed;
    }
    int birds = 0;
    for (GroundAniBirdBase* b : engine::FindObjectsOfType<GroundAniBirdBase>()) {
      if (birds >= 3) break;
      b->transform()->SetPosition(centre + Vector3(static_cast<float>(birds) * 8.0f - 8.0f, 9.0f + 2.0f * birds, 6.0f));
      b->Tov3 = centre + Vector3(40.0f, 9.0f + 2.0f * birds, 0);
      ++birds;
    }
    camera->transform()->SetPosition(centre + Vector3(-4, 5.5f, -30));
    camera->transform()->LookAt(centre + Vector3(0, 3.5f, 2));
  }

 private:
  int frame_ = 0;
};

}  // namespace

void RegisterAnimalShowcaseScene() {
  Biome meadow = MeadowBiome();
  engine::NavMeshSurface::RegisterScene(
      kShowcaseScene,
      [](engine::Scene&) {
        // The spawner fills the scene with the animals of a middle level.
        if (GameManager* game = GameManager::Instance(); game != nullptr && game->NowLevel() <= 0) game->SetNowLevel(14);
        BuildBattleScene(MeadowBiome());
        engine::GameObject::Create("ShowcaseDirector")->AddComponent<ShowcaseDirector>();
      },
      [] { return BattleNavInput(MeadowBiome()); }, BattleNavSettings(meadow));
}

}  // namespace content::animals
