/*
 * Spawns single animals through the shared AnimalTest fixture and checks their life from spawn to
 * removal: scaling by size, the health bar, wandering, fleeing, charging, dying and paying. A test
 * typically spawns an animal, runs a few frames so that it is set up, triggers one event by a
 * direct call and then reads state, score or counters. Ground animals and birds are separate types
 * with different rules for death. The last test runs the real spawner instead of placing animals
 * by hand.
 */
#include <cmath>
#include <set>

#include "animals/AnimalCommon.h"
#include "animals/AnmBase.h"
#include "animals/TaskController.h"
#include "animals/AnimalFixture.h"
#include "engine/core/FindObjects.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

using engine::Vector3;

namespace {

using SpawnedAnimalTest = AnimalTest;

// Size 1.5 multiplies health, money and speed: 100 health becomes 150, and 25 money becomes 37.5,
// of which the fraction is dropped to give 37. The attack ratio is a proportion and stays as the
// table has it.
TEST_F(SpawnedAnimalTest, HealthAndMoneyScaleWithSize) {
  MyEnemyData row = Row("Deer");
  row.maxHp = 100;
  row.money = 25;
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0), 1.5f, &row);
  ASSERT_NE(deer, nullptr);
  EXPECT_FLOAT_EQ(deer->hp, 150);
  EXPECT_FLOAT_EQ(deer->maxhp, 150);
  EXPECT_EQ(deer->money(), 37);
  EXPECT_EQ(deer->CurrentState(), AnimalState::still);
  EXPECT_FLOAT_EQ(deer->speed, row.speed * 1.5f);
  // The aim info: the table's English name in capitals, then the money.
  EXPECT_EQ(deer->GetInfo(), "DEER\n37");
  EXPECT_EQ(deer->GetEnemyAttackRatio(), row.attackRatio);
}

TEST_F(SpawnedAnimalTest, TheHealthBarStartsHiddenGreenAndFacesTheCamera) {
  engine::GameObject* camera = engine::GameObject::Create("SceneCamera");
  camera->transform()->SetPosition(Vector3(0, 6, -40));
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0));
  MyBloodUI* bar = deer->bloodUI.Get();
  ASSERT_NE(bar, nullptr);
  // Read from the prefab, so the expected size follows any change to the template. The prefab
  // carries GroundAniBase, while the spawned deer is a GroundAniBase2.
  const float templateScale =
      engine::Resources::LoadPrefab("EnemyPrefab/My/GroundAnimal/Deer_fixed")->GetComponent<GroundAniBase>()->bloodUI->transform()->localScale().x;
  Step(2);
  EXPECT_EQ(bar->gameObject()->layer(), 13);
  EXPECT_FALSE(bar->isShown());
  EXPECT_FLOAT_EQ(bar->transform()->localScale().x, templateScale * 1.5f);
  engine::Transform* plate = bar->transform()->GetChild(0);
  EXPECT_FLOAT_EQ(plate->GetComponent<engine::Image>()->color.a, 0.5f);
  const engine::Color green = plate->GetChild(0)->GetComponent<engine::Image>()->color;
  EXPECT_EQ(green, engine::Color(0.2f, 1, 0, 1));
  // A hit shows it at the health left; the drawn fill follows. Shown, it finds the camera.
  deer->Attacked(deer->hp * 0.7f);
  Step();
  EXPECT_EQ(bar->playerPos.Get(), camera->transform());
  EXPECT_TRUE(bar->isShown());
  // Losing 70 % of full health leaves 0.3, and the same fraction becomes the x scale of the drawn
  // quad below.
  EXPECT_NEAR(bar->fill(), 0.3f, 1e-4f);
  auto* fillQuad = plate->GetChild(0)->GetComponentInChildren<engine::MeshRenderer>();
  EXPECT_NEAR(fillQuad->transform()->localScale().x, 0.3f, 1e-4f);
  // The pivot turns to the camera.
  engine::Transform* pivot = bar->transform()->parent();
  const Vector3 toCamera = (camera->transform()->position() - pivot->position()).normalized();
  // A dot product of 0.999 between unit vectors allows an angle of roughly 2.6 degrees.
  EXPECT_GT(Vector3::Dot(pivot->forward(), toCamera), 0.999f);
  // Hiding a bar that is already gone is ignored.
  engine::Object::DestroyImmediate(bar->gameObject());
  // No expectation follows: the check is that both calls return with the bar destroyed.
  deer->CloseUI();
  deer->OpenUI();
}

TEST_F(SpawnedAnimalTest, WandersInsideTheSpawnBoxAndRests) {
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(5, 0, -3));
  ASSERT_NE(deer, nullptr);
  std::set<AnimalState> seen;
  float maxOut = 0;
  // At 60 frames a second this is one minute, long enough for both resting and wandering to turn
  // up.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Step();
    seen.insert(deer->CurrentState());
    const Vector3 p = deer->transform()->position();
    // The box reaches 20 units from the origin along x and z. The value kept is the furthest
    // overshoot, so x = 20.4 counts as 0.4 and positions inside leave it at 0.
    maxOut = std::max({maxOut, std::fabs(p.x) - 20.0f, std::fabs(p.z) - 20.0f});
  }
  EXPECT_TRUE(seen.count(AnimalState::wander));
  EXPECT_TRUE(seen.count(AnimalState::still));
  // Destinations are points of the box; only the agent's stopping slack may lie outside.
  EXPECT_LT(maxOut, 1.0f);
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

TEST_F(SpawnedAnimalTest, AShotNearbyMakesItFleeAtDoubleSpeedUnlessDead) {
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0));
  ASSERT_NE(deer, nullptr);
  Step(2);
  deer->BeShock();
  EXPECT_EQ(deer->CurrentState(), AnimalState::flee);
  EXPECT_FLOAT_EQ(deer->navmesh->speed, deer->speed * 2);
  // The flight lasts a varying time, so the countdown is checked against a range. It is read
  // straight after the shock, before any frame can run it down.
  EXPECT_GE(deer->ChangeStateCD, 7.0f);
  EXPECT_LE(deer->ChangeStateCD, 9.0f);
  // Even a charger runs off when a shot lands near it.
  PlaceWeapon(Vector3(0, 0, 60));
  // The weapon is placed first because a charge needs a target; without one the animal falls back
  // to standing still.
  deer->ChangeState(AnimalState::runtoattack);
  ASSERT_EQ(deer->CurrentState(), AnimalState::runtoattack);
  deer->BeShock();
  EXPECT_EQ(deer->CurrentState(), AnimalState::flee);
  // A corpse stays a corpse.
  deer->Attacked(deer->hp);
  Step();
  deer->BeShock();
  EXPECT_EQ(deer->CurrentState(), AnimalState::die);
}

// One level type and the state a badly wounded animal must enter on it.
struct ChargeCase {
  LevelType level;
  AnimalState after;
};

class WoundedAnimalTest : public AnimalTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(WoundedAnimalTest, ChargesOnlyOnGroundLevels) {
  GameManager::SetLeveltype(GetParam().level);
  PlaceWeapon(Vector3(0, 0, 80));
  MyEnemyData row = Row("Wolf");
  // With 100 health at size 1, damage points equal percent: a hit of 70 leaves 30, under the ratio
  // of 40, which triggers the reaction. The hit returns false because the wolf survives it.
  row.maxHp = 100;
  row.attackRatio = 40;
  auto* wolf = Spawn<GroundAniBase2>("Wolf", Vector3(0, 0, 0), 1.0f, &row);
  Step(2);
  // 30 % left is below the 40 % of the table.
  EXPECT_FALSE(wolf->Attacked(70));
  EXPECT_EQ(wolf->CurrentState(), GetParam().after);
  EXPECT_TRUE(wolf->bloodUI->isShown());
  EXPECT_FLOAT_EQ(wolf->bloodUI->fill(), 0.3f);
  // The level type is set through a static call rather than on this test's own objects, so it is
  // put back to plain for whatever runs next.
  GameManager::SetLeveltype(LevelType::plain);
}

// The same wound leads to a charge on the ground level alone; the three other level types listed
// make the wolf flee.
INSTANTIATE_TEST_SUITE_P(Levels, WoundedAnimalTest,
                         ::testing::Values(ChargeCase{LevelType::ground, AnimalState::runtoattack},
                                           ChargeCase{LevelType::plain, AnimalState::flee},
                                           ChargeCase{LevelType::special, AnimalState::flee},
                                           ChargeCase{LevelType::target, AnimalState::flee}));

TEST_F(SpawnedAnimalTest, AChargerReachesThePlayerAndEndsTheBattleOnce) {
  GameManager::SetLeveltype(LevelType::ground);
  PlaceWeapon(Vector3(0, 1.5f, 70));
  auto* bear = Spawn<GroundAniBase2>("Bear", Vector3(0, 0, 0));
  auto* wolf = Spawn<GroundAniBase2>("Wolf", Vector3(6, 0, 0));
  Step(2);
  bear->ChangeState(AnimalState::runtoattack);
  wolf->ChangeState(AnimalState::runtoattack);
  // The loop stops at the strike or after 1200 frames, 20 seconds, so a charger that never arrives
  // fails the assertion below instead of hanging the test.
  for (int frame = 0; frame < 60 * 20 && bear->CurrentState() != AnimalState::attacking; ++frame) Step();
  ASSERT_EQ(bear->CurrentState(), AnimalState::attacking);
  // The limit is a squared distance: 500 corresponds to about 22.4 units.
  EXPECT_LT((bear->transform()->position() - game->nowWeapon->transform()->position()).sqrMagnitude(), 500.0f);
  EXPECT_EQ(game->gameState, GameState::Die);
  EXPECT_EQ(look->exits, 1);
  EXPECT_EQ(shell->failedExits, 1);
  // The second one arrives too and does nothing more.
  for (int frame = 0; frame < 60 * 20 && wolf->CurrentState() != AnimalState::attacking; ++frame) Step();
  // The wolf still enters the attacking state although the bear has already ended the battle; the
  // exit counters staying at 1 show that the ending is not repeated.
  EXPECT_EQ(wolf->CurrentState(), AnimalState::attacking);
  EXPECT_EQ(look->exits, 1);
  EXPECT_EQ(shell->failedExits, 1);
  GameManager::SetLeveltype(LevelType::plain);
}

// Tries both sides of the squared distance 500. For 499.9 the weapon stands at z = sqrt(399.9),
// just under 20, and the boar strikes; at exactly 500 it does not, so the comparison must stay
// strict.
TEST_F(SpawnedAnimalTest, StrikeStartsJustInsideTheDistance) {
  for (const float d2 : {499.9f, 500.0f}) {
    // The previous pass leaves the state at Success, so it is set back before the next boar is
    // spawned.
    game->gameState = GameState::Battle;
    auto* boar = Spawn<GroundAniBase2>("Boar", Vector3(0, 0, 0));
    Step(2);
    // With the agent off and the position reset, nothing the boar did in the first two frames can
    // disturb the exact distance.
    boar->navmesh->SetEnabled(false);
    boar->transform()->SetPosition(Vector3(0, 0, 0));
    // 10² + 20² is exactly 500 in floats.
    PlaceWeapon(Vector3(10, 0, d2 < 500.0f ? std::sqrt(d2 - 100.0f) : 20.0f));
    boar->ChangeState(AnimalState::runtoattack);
    game->gameState = GameState::Success;  // so the strike ends nothing here
    Step();
    EXPECT_EQ(boar->CurrentState() == AnimalState::attacking, d2 < 500.0f) << d2;
    engine::Object::DestroyImmediate(boar->gameObject());
  }
  EXPECT_EQ(look->exits, 0);
}

TEST_F(SpawnedAnimalTest, AChargerWhoseTargetIsGoneStands) {
  GameManager::SetLeveltype(LevelType::ground);
  engine::Transform* weapon = PlaceWeapon(Vector3(0, 0, 60));
  auto* lion = Spawn<GroundAniBase2>("Lion", Vector3(0, 0, 0));
  Step(2);
  lion->ChangeState(AnimalState::runtoattack);
  engine::Object::Destroy(weapon->gameObject());
  Step(2);
  EXPECT_EQ(lion->CurrentState(), AnimalState::still);
  // Losing the target must not count as reaching it, so the battle goes on.
  EXPECT_EQ(look->exits, 0);
  GameManager::SetLeveltype(LevelType::plain);
}

TEST_F(SpawnedAnimalTest, AKillPaysOnceWhateverArrivesInTheSameFrame) {
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0));
  Step(2);
  std::vector<int> deaths;
  // A listener that shoots the same animal again while it is being paid for.
  wave->OnDeathEvent = [&](int amount) {
    deaths.push_back(amount);
    EXPECT_FALSE(deer->Attacked(1000));
  };
  const int before = game->NowScore();
  EXPECT_TRUE(deer->Attacked(deer->hp));  // exactly to 0 kills
  EXPECT_FALSE(deer->Attacked(50));
  EXPECT_FALSE(deer->Attacked(50));
  // Calling Die directly on a dead animal must be as harmless as hitting it.
  deer->Die();
  EXPECT_EQ(game->NowScore() - before, deer->money());
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0], deer->money());
  EXPECT_EQ(deer->CurrentState(), AnimalState::die);
  // Aiming at the emptied bar does not show it again.
  deer->CloseUI();
  deer->OpenUI();
  EXPECT_FALSE(deer->bloodUI->isShown());
}

TEST_F(SpawnedAnimalTest, TaskModeAndMissionTargetsPayNothing) {
  auto* a = Spawn<GroundAniBase2>("Fox", Vector3(0, 0, 0));
  auto* b = Spawn<GroundAniBase2>("Fox", Vector3(5, 0, 0));
  Step(2);
  const int before = game->NowScore();
  // Two separate flags stop the payment: one on the wave and one on the animal. The wave's is
  // cleared before the second kill, so each is tested alone.
  wave->IsTask = true;
  a->Attacked(a->hp);
  EXPECT_EQ(game->NowScore(), before);
  wave->IsTask = false;
  b->IsTask = true;
  b->Attacked(b->hp);
  EXPECT_EQ(game->NowScore(), before);
  EXPECT_EQ(wave->TaskNumber, 1);
}

TEST_F(SpawnedAnimalTest, AMissionTargetCarriesItsMarkerUnderTheBar) {
  auto* bear = Spawn<GroundAniBase2>("Bear", Vector3(0, 0, 0));
  bear->setTask(true);
  EXPECT_TRUE(bear->IsTask);
  // The marker is a clone parented to the animal, but its panel hangs under the health bar, so the
  // panel follows the bar's placement and turning.
  engine::Transform* marker = bear->transform()->Find("Task(Clone)");
  ASSERT_NE(marker, nullptr);
  EXPECT_FLOAT_EQ(marker->localScale().x, 0.5f);
  auto* task = marker->GetComponent<TaskController>();
  ASSERT_NE(task, nullptr);
  engine::Transform* panel = task->panel->transform();
  EXPECT_EQ(panel->parent(), bear->bloodUI->transform());
  EXPECT_EQ(panel->localPosition(), Vector3(0, 0.5f, 0));
  // Rotations are compared by the angle between them, since two quaternions with different
  // components can stand for the same rotation.
  EXPECT_LT(engine::Quaternion::Angle(panel->localRotation(), engine::Quaternion::Euler(90, 0, 0)), 0.01f);
  bear->setTask(false);
  EXPECT_FALSE(bear->IsTask);
}

TEST_F(SpawnedAnimalTest, TheBodyLiesTwoSecondsThenSinksAndGoes) {
  auto* goat = Spawn<GroundAniBase2>("Goat", Vector3(3, 0, 3));
  Step(2);
  // The handle tests false once the object is destroyed, so the end can be checked without
  // touching the raw pointer.
  engine::Handle<GroundAniBase2> handle(goat);
  goat->Attacked(goat->hp);
  const float y0 = goat->transform()->position().y;
  Advance(2.1);
  ASSERT_TRUE(handle);
  EXPECT_EQ(goat->CurrentState(), AnimalState::die_out);
  Advance(1.0);
  ASSERT_TRUE(handle);
  // At 3.1 seconds after the hit the body has been sinking for about one second and must be over
  // 1.5 units down; by 4.3 seconds it is gone.
  EXPECT_LT(goat->transform()->position().y, y0 - 1.5f);
  Advance(1.2);
  EXPECT_FALSE(handle);
}

TEST_F(SpawnedAnimalTest, ABirdKilledInTheAirFallsAndGoesOnceBelowTheGround) {
  auto* duck = Spawn<GroundAniBirdBase>("Duck", Vector3(0, 30, 0));
  ASSERT_NE(duck, nullptr);
  Step(10);
  EXPECT_EQ(duck->CurrentState(), AnimalState::wander);
  EXPECT_FLOAT_EQ(duck->transform()->position().y, 30);  // birds keep their height
  engine::Handle<GroundAniBirdBase> handle(duck);
  const int before = game->NowScore();
  // Unlike a ground animal, a bird returns false even for the hit that kills it, yet the money is
  // paid at once, before it lands.
  EXPECT_FALSE(duck->Attacked(duck->hp));
  EXPECT_EQ(game->NowScore() - before, duck->money());
  EXPECT_FALSE(duck->Attacked(10));  // hitting a falling bird changes nothing
  EXPECT_EQ(game->NowScore() - before, duck->money());
  Advance(0.5);
  EXPECT_EQ(duck->CurrentState(), AnimalState::die);
  // Half a second takes it down about 25 of its 30 units. The next 0.2 seconds carry it past
  // height 0, which starts die_out, and it disappears between 2.5 and 2.8 seconds after the hit.
  EXPECT_NEAR(duck->transform()->position().y, 30 - 25, 1.0f);
  Advance(0.2);  // past height 0
  EXPECT_EQ(duck->CurrentState(), AnimalState::die_out);
  Advance(1.8);
  EXPECT_TRUE(handle);
  Advance(0.3);
  EXPECT_FALSE(handle);
}

TEST_F(SpawnedAnimalTest, ABirdGlidesToANewPointEveryFewSeconds) {
  auto* eagle = Spawn<GroundAniBirdBase>("Eagle", Vector3(0, 25, 0));
  Step(2);
  // Targets are told apart by their whole-number x and z. Over 30 seconds a change every 5 to 7
  // seconds gives four to six changes, so five to seven points with the first one; the upper bound
  // leaves room for one more.
  std::set<std::pair<int, int>> targets;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Step();
    targets.insert({static_cast<int>(eagle->Tov3.x), static_cast<int>(eagle->Tov3.z)});
    EXPECT_FLOAT_EQ(eagle->Tov3.y, 25);
  }
  // One new target every 5 to 7 s.
  EXPECT_GE(targets.size(), 5u);
  EXPECT_LE(targets.size(), 8u);
  // Curving after its targets, it stays near the spawn box.
  const Vector3 p = eagle->transform()->position();
  EXPECT_LT(engine::Vector2(p.x, p.z).magnitude(), 120.0f);
}

// The call exists on spawned animals too but keeps their material, whereas the residents of the
// meadow scene do switch.
TEST_F(SpawnedAnimalTest, NightVisionLeavesSpawnedAnimalsAlone) {
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0));
  auto* model = deer->GetComponentInChildren<engine::PosedMeshRenderer>();
  engine::Material* before = model->sharedMaterial();
  deer->TurnToNightVisionMode();
  EXPECT_EQ(model->sharedMaterial(), before);
}

TEST_F(SpawnedAnimalTest, DisableSelfStopsItAndItsColliders) {
  auto* deer = Spawn<GroundAniBase2>("Deer", Vector3(0, 0, 0));
  Step(2);
  deer->DisableSelf();
  EXPECT_FALSE(deer->act);
  for (auto* c : deer->gameObject()->GetComponentsInChildren<engine::Collider>()) EXPECT_FALSE(c->enabled());
  const AnimalState s = deer->CurrentState();
  // Ten seconds pass without a state change, which shows that its own timing has stopped and not
  // just its movement.
  Advance(10);
  EXPECT_EQ(deer->CurrentState(), s);
}

// The real spawner with the real templates: a plain level fills the box with working animals.
TEST_F(SpawnedAnimalTest, TheSpawnerMakesWorkingAnimalsFromTheTemplates) {
  // The level must be chosen before the wave manager is enabled, because filling happens in its
  // start.
  game->nowLevel = 5;
  wave->SetEnabled(true);  // its start fills the level
  Step(2);
  int ground = 0, birds = 0;
  for (auto* c : engine::FindObjectsOfType<AnmBase>()) {
    EXPECT_NE(c->bloodUI.Get(), nullptr) << c->gameObject()->name();
    // The templates carry the resident components, and a spawned animal must not keep them beside
    // its AnmBase one.
    EXPECT_EQ(c->GetComponent<GroundAniBase>(), nullptr);
    EXPECT_EQ(c->GetComponent<BirdBase>(), nullptr);
    if (dynamic_cast<GroundAniBirdBase*>(c) != nullptr) ++birds;
    if (auto* g = dynamic_cast<GroundAniBase2*>(c)) {
      ++ground;
      // A find result of 0 means the info begins with the name in capitals; the money after it is
      // not compared.
      EXPECT_EQ(g->GetInfo().find(animals::UpperCase(MyData::GetEnemyDataByID(g->_id)->englishName)), 0u);
    }
  }
  // The total is fixed but the mix is not, so each kind only has to appear at least once.
  EXPECT_EQ(ground + birds, 40);
  EXPECT_GT(ground, 0);
  EXPECT_GT(birds, 0);
  Advance(5);
  // The ammunition boxes are another part's templates, missing here.
  for (const std::string& line : errorLines) {
    EXPECT_NE(line.find("Prefabs/Prop/"), std::string::npos) << line;
  }
}

}  // namespace
