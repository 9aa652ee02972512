/*
 * Loads battle scenes and checks the animals that stand in them from the start, as opposed to
 * those a spawner makes. The fixture's setup registers data, prefabs and scenes and builds a
 * GameManager. Each test then calls Load, which puts the game into battle and sorts the wave's
 * enemy list into herd and flock. The tests let time pass or call the animals directly, then
 * compare positions, states and materials with those noted before.
 */
#include <cmath>
#include <vector>

#include "animals/BirdBase.h"
#include "animals/GroundAniBase.h"
#include "animals/INightVisionMode.h"
#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "content/AudioPrefabs.h"
#include "content/animals/Animals.h"
#include "content/scenes/BattleScene.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/CombatText.h"
#include "engine/render/PosedMeshRenderer.h"
#include "support/SceneTest.h"

using engine::Vector3;

namespace {

// The meadow battle scene with its resident herd and flock, in a battle.
class ResidentAnimalTest : public SceneTest {
 protected:
  // Registration has to come before Load, since loading a scene draws on these prefabs and data.
  // The GameManager is marked to survive scene loading, so it and its BulletPool child are still
  // there when Load sets the battle state.
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(MyData::InitMyData().ok());
    content::animals::RegisterAnimalPrefabs();
    RegisterAudioPrefabs();
    engine::Resources::RegisterPrefab("Combat Text System", [] {
      auto root = engine::GameObject::CreateTemplate("Combat Text System");
      root->AddComponent<engine::CombatText>();
      return root;
    });
    engine::Resources::RegisterPrefab("Combat Text Canvas",
                                      [] { return engine::GameObject::CreateTemplate("Combat Text Canvas"); });
    content::RegisterBattleScenes();
    engine::GameObject* gm = engine::GameObject::Create("GameManager");
    engine::Object::DontDestroyOnLoad(gm);
    engine::GameObject::Create("BulletPool", gm->transform());
    game = gm->AddComponent<GameManager>();
    game->nowLevel = 1;
    GameManager::SetLeveltype(LevelType::plain);
  }

  void Load(const char* scene) {
    ASSERT_TRUE(engine().LoadSceneNow(scene));
    game->gameState = GameState::Battle;
    wave = WaveManager::instance();
    ASSERT_NE(wave, nullptr);
    // An enemy joins a list by the component it carries; one with neither component is left out of
    // both.
    for (engine::Transform* t : wave->GetAllEnemy()) {
      if (auto* g = t->GetComponent<GroundAniBase>()) herd.push_back(g);
      if (auto* b = t->GetComponent<BirdBase>()) flock.push_back(b);
    }
  }

  GameManager* game = nullptr;
  // Null until Load has run, because the WaveManager is looked up after the scene is in place.
  WaveManager* wave = nullptr;
  std::vector<GroundAniBase*> herd;
  std::vector<BirdBase*> flock;
};

TEST_F(ResidentAnimalTest, TheMeadowHerdGrazesAndTheFlockCirclesInABattle) {
  Load("场景1");
  ASSERT_EQ(herd.size(), 4u);
  ASSERT_EQ(flock.size(), 5u);
  const Vector3 player = wave->Player->transform()->position();
  Step(2);
  std::vector<Vector3> start;
  for (auto* d : herd) start.push_back(d->transform()->position());
  std::vector<float> birdHeights;
  for (auto* b : flock) birdHeights.push_back(b->transform()->position().y);
  Advance(30);
  int moved = 0;
  for (size_t i = 0; i < herd.size(); ++i) {
    const Vector3 p = herd[i]->transform()->position();
    if ((p - start[i]).magnitude() > 2.0f) ++moved;
    // Distance is measured on the ground plane, ignoring height, with 20 units of slack beyond the
    // animal's own maxLength.
    EXPECT_LT(engine::Vector2(p.x - player.x, p.z - player.z).magnitude(), herd[i]->maxLength + 20.0f);
    EXPECT_NE(herd[i]->CurrentState(), AnimalState::die);
  }
  // Half the herd is enough, as an animal may spend much of the time resting.
  EXPECT_GE(moved, 2);
  for (const std::string& e : errorLines) ADD_FAILURE() << e;
  for (size_t i = 0; i < flock.size(); ++i) {
    EXPECT_TRUE(flock[i]->moveOnPoints);
    EXPECT_NEAR(flock[i]->transform()->position().y, birdHeights[i], 0.01f);
    EXPECT_EQ(flock[i]->state(), AnimalState::wander);
  }
  // The alarm reaches them: the deer bolt, the ducks speed off.
  for (auto* d : herd) d->EnemyFlee();
  for (auto* b : flock) b->EnemyFlee();
  for (auto* d : herd) EXPECT_TRUE(d->CurrentState() == AnimalState::flee || d->CurrentState() == AnimalState::run);
  for (auto* b : flock) EXPECT_FLOAT_EQ(b->currentflyspeed(), b->fleeSpeed);
}

TEST_F(ResidentAnimalTest, NightVisionReachesTheResidentsOnly) {
  Load("场景1");
  int switched = 0, kept = 0;
  for (engine::Transform* t : wave->GetAllEnemy()) {
    auto* animal = dynamic_cast<INightVisionMode*>(t->GetComponent<engine::MonoBehaviour>());
    // The interface is reached by a cross-cast from each behaviour, so it may sit on a component
    // other than the first.
    for (auto* c : t->gameObject()->GetComponents<engine::MonoBehaviour>()) {
      if (auto* n = dynamic_cast<INightVisionMode*>(c)) animal = n;
    }
    ASSERT_NE(animal, nullptr);
    auto* model = t->GetComponentInChildren<engine::PosedMeshRenderer>();
    engine::Material* before = model->sharedMaterial();
    animal->TurnToNightVisionMode();
    (model->sharedMaterial() != before ? switched : kept)++;
    animal->TurnToNormalMode();
    // The same material object must come back, not merely an equal one; this holds for animals
    // that never switched too.
    EXPECT_EQ(model->sharedMaterial(), before);
  }
  // Nine is the four of the herd plus the five of the flock.
  EXPECT_EQ(switched, 9);
}

TEST_F(ResidentAnimalTest, OtherScenesHaveNone) {
  Load("场景2");
  EXPECT_TRUE(herd.empty());
  EXPECT_TRUE(flock.empty());
}

}  // namespace
