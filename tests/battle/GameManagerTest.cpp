/*
 * Runs GameManager against fake weapons, a fake display and a fake menu, on an engine whose clock
 * the tests advance by hand. Messages sent by name drive the battle: charges raise and lower a
 * counter that leads to a delayed warning, and an attack starts the defeat turn.
 * InitPlayerController builds the weapon under the scene camera and hands control over about a
 * second later, so several tests wait 1.2 s before they go on. Level type, shot cost and developer
 * mode are set on the class, not on one manager.
 */
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "animals/GroundAniBase2.h"
#include "animals/MyBloodUI.h"
#include "battle/FramesNumber.h"
#include "battle/GameManager.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "BattleFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A weapon template under "Prefabs/Weapons/<prefab_name of weapon id>": a FakeWeapon with its
// camera 0.5 units behind, and a FakeLook on the root (disabled, as the look control starts).
void RegisterWeapon(const MyWeaponData& row) {
  // The prefab name is captured by value, because the factory runs later, when the row reference
  // may no longer be valid.
  engine::Resources::RegisterPrefab(std::string(GameManager::kWeaponFolder) + row.prefab_name, [name = row.prefab_name] {
    auto root = GameObject::CreateTemplate(name);
    root->AddComponent<FakeLook>()->SetEnabled(false);
    GameObject* body = GameObject::Create("body", root->transform());
    auto* weapon = body->AddComponent<FakeWeapon>();
    GameObject* cam = GameObject::Create("gunCamera", body->transform());
    cam->transform()->SetLocalPosition(Vector3(0, 0, -0.5f));
    weapon->gunCamera = cam->transform();
    return root;
  });
}

// Every test here starts with a prefab registered for each weapon row, a scene camera, the manager
// and a display, after one frame has run.
class GameManagerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    for (const MyWeaponData& row : MyData::myweapondatas()) RegisterWeapon(row);
    GameObject* cam = GameObject::Create("SceneCamera");
    cam->AddComponent<engine::Camera>();
    gm = MakeGameManager(1);
    display = GameObject::Create("display")->AddComponent<FakeDisplay>();
    Step();
  }

  // Starts the battle as the display does when it opens.
  void OpenBattle() {
    // Rearms what happens once per battle: hasattacking guards the defeat turn and canShowDanger
    // the warning. The charge counter attackinganimal is left as it is, so charges carry over.
    gm->hasattacking = false;
    gm->canShowDanger = true;
    gm->cantMoveScreen = false;
    gm->gameState = GameState::Battle;
  }

  GameManager* gm = nullptr;
  FakeDisplay* display = nullptr;
};

TEST_F(GameManagerTest, PropertiesNotifyOnlyRealChanges) {
  std::vector<std::string> names;
  GameManager* sender = nullptr;
  const int key = gm->AddPropertyChanged([&](GameManager* s, const std::string& name) {
    sender = s;
    names.push_back(name);
  });
  gm->SetBulletNumber(5);
  gm->SetBulletNumber(5);
  gm->SetNowScore(0);  // already 0
  gm->SetNowScore(40);
  EXPECT_EQ(names, (std::vector<std::string>{"BulletNumber", "NowScore"}));
  EXPECT_EQ(sender, gm);

  gm->RemovePropertyChanged(key);
  logLines.clear();
  // With no handler left the setter still stores the value; it logs the missing handler instead of
  // failing.
  gm->SetBulletNumber(6);
  EXPECT_EQ(gm->BulletNumber(), 6);
  EXPECT_TRUE(Logged("handler为空"));
}

struct CostCase {
  LevelType before;
  LevelType type;
  int bulletuse;
};

class BulletCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(BulletCostTest, LevelTypeSetsTheCostOfAShot) {
  // bulletuse outlives a level change, so the earlier type is set first: target leaves 0, and the
  // ground row passes only if the second call writes 1 itself.
  GameManager::SetLeveltype(GetParam().before);
  GameManager::SetLeveltype(GetParam().type);
  EXPECT_EQ(GameManager::Leveltype(), GetParam().type);
  EXPECT_EQ(GameManager::bulletuse, GetParam().bulletuse);
}

// A ground level after a target level must not shoot for free.
INSTANTIATE_TEST_SUITE_P(Levels, BulletCostTest,
                         ::testing::Values(CostCase{LevelType::target, LevelType::plain, 1},
                                           CostCase{LevelType::target, LevelType::special, 1},
                                           CostCase{LevelType::plain, LevelType::target, 0},
                                           CostCase{LevelType::target, LevelType::ground, 1},
                                           CostCase{LevelType::plain, LevelType::ground, 1}));

TEST_F(GameManagerTest, OnlineRevenueGrowsBySixtyEachMinuteAlsoInTheMenu) {
  EXPECT_EQ(gm->OnlineRevenue, 200);
  EXPECT_EQ(gm->gameState, GameState::Menu);
  // 59.5 s stays below the minute and one more second crosses it, so the step is paid once: 200 +
  // 60 = 260.
  Advance(59.5);
  EXPECT_EQ(gm->OnlineRevenue, 200);
  Advance(1.0);
  EXPECT_EQ(gm->OnlineRevenue, 260);
  Advance(60.5);
  EXPECT_EQ(gm->OnlineRevenue, 320);
  // One frame of far more than a minute still pays one step.
  const float maxDelta = engine::Time::maximumDeltaTime();
  // The engine caps the time a frame may report. The cap is lifted to 1000 s so that the 150 s
  // jump arrives as one delta, then put back for later tests.
  engine::Time::SetMaximumDeltaTime(1000);
  engine().virtualClock()->Advance(150);
  engine().Tick();
  engine::Time::SetMaximumDeltaTime(maxDelta);
  // 150 s holds two full minutes, yet 320 becomes 380 and not 440; the timer restarts at 0 and the
  // rest is dropped.
  EXPECT_EQ(gm->OnlineRevenue, 380);
  EXPECT_FLOAT_EQ(gm->time, 0);
}

TEST_F(GameManagerTest, DangerWarningOnceAndOnlyWhileAChargeIsOn) {
  OpenBattle();
  // Two animals start charging in the same frame: one routine, one warning.
  gm->SendMyMessage("runtoattack", nullptr);
  gm->SendMyMessage("runtoattack", nullptr);
  EXPECT_EQ(gm->attackinganimal, 2);
  // By 0.8 s the delay is over and the warning is on; by 3.4 s it has gone off again.
  Advance(0.8);
  EXPECT_EQ(display->warningChanges, std::vector<bool>{true});
  EXPECT_FALSE(gm->canShowDanger);
  Advance(2.6);
  EXPECT_EQ(display->warningChanges, (std::vector<bool>{true, false}));
  // Never again in this battle.
  gm->SendMyMessage("cancelruntoattack", nullptr);
  // Two cancels bring the counter back to 0, so the next charge makes it 1 again, the count that
  // would warn. What holds the warning back is canShowDanger, which the first one cleared.
  gm->SendMyMessage("cancelruntoattack", nullptr);
  gm->SendMyMessage("runtoattack", nullptr);
  Advance(1.0);
  EXPECT_EQ(display->warningChanges.size(), 2u);
}

TEST_F(GameManagerTest, ChargesCancelledWithinTheDelayShowNoWarning) {
  OpenBattle();
  gm->SendMyMessage("runtoattack", nullptr);
  gm->SendMyMessage("runtoattack", nullptr);
  Advance(0.3);
  gm->SendMyMessage("cancelruntoattack", nullptr);
  gm->SendMyMessage("cancelruntoattack", nullptr);
  Advance(1.0);
  EXPECT_TRUE(display->warningChanges.empty());
  // A warning that was cancelled in time has not used up the one allowed per battle.
  EXPECT_TRUE(gm->canShowDanger);
  // A cancel with no charge pending goes below zero; the next charge that reaches 1 warns.
  gm->SendMyMessage("cancelruntoattack", nullptr);
  EXPECT_EQ(gm->attackinganimal, -1);
  gm->SendMyMessage("runtoattack", nullptr);
  // The counter goes from -1 to 0 and then 1, so the second charge is the one that starts the
  // routine.
  gm->SendMyMessage("runtoattack", nullptr);
  Advance(1.0);
  EXPECT_EQ(display->warningChanges, std::vector<bool>{true});
}

TEST_F(GameManagerTest, WeaponIsMadeUnderTheSceneCameraAndTakesControlAfterASecond) {
  const MyWeaponData& row = MyData::myweapondatas()[1];
  ASSERT_TRUE(gm->InitPlayerController(row.id));
  GameObject* gun = gm->gunObj.Get();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gm->gunClone.Get(), gun);
  EXPECT_EQ(gun->transform()->parent(), gm->sceneCamera->transform());
  auto* weapon = gun->GetComponentInChildren<FakeWeapon>();
  EXPECT_EQ(weapon->id, row.id);
  // The weapon points at the row in the table itself, not at a copy, so the table must stay in
  // place while a weapon exists.
  EXPECT_EQ(weapon->row, &row);
  EXPECT_EQ(gm->LookControl(), gun->GetComponent<FakeLook>());
  EXPECT_EQ(gm->NowScore(), 0);

  Advance(0.15);
  EXPECT_EQ(gm->BulletNumber(), row.bulletCount);
  // Bullets are filled in early, but the scene camera stays on until the second is over.
  EXPECT_TRUE(gm->sceneCamera->enabled());
  Advance(1.0);
  EXPECT_FALSE(gm->sceneCamera->enabled());
  EXPECT_TRUE(gun->GetComponent<FakeLook>()->enabled());
  Advance(0.4);
  EXPECT_NEAR(weapon->gunCamera->localPosition().z, 0, 1e-4);
}

TEST_F(GameManagerTest, LeavingWithinTheFirstSecondLeavesNoWeaponToTouch) {
  ASSERT_TRUE(gm->InitPlayerController(0));
  // The weapon goes before the delayed hand-over. The routine has to find it missing and leave the
  // scene camera on.
  engine::Object::Destroy(gm->gunObj.Get());
  Advance(1.5);
  EXPECT_TRUE(gm->sceneCamera->enabled());
  EXPECT_EQ(gm->gunClone.Get(), nullptr);
}

TEST_F(GameManagerTest, ChangeWeaponReplacesTheObjectAndTheDefeatTurnUsesTheNewOne) {
  ASSERT_TRUE(gm->InitPlayerController(0));
  gm->SetNowScore(70);
  GameObject* first = gm->gunObj.Get();
  Advance(1.2);
  const MyWeaponData& other = MyData::myweapondatas()[2];
  ASSERT_TRUE(gm->ChangeWeapon(other.id));
  Step();
  EXPECT_EQ(gm->gunObj.Get() == nullptr, false);
  EXPECT_NE(gm->gunObj.Get(), first);
  // A swap keeps the score earned so far, and the look control is on after one frame, without the
  // second's wait of a first weapon.
  EXPECT_EQ(gm->NowScore(), 70);
  EXPECT_TRUE(gm->gunObj->GetComponent<FakeLook>()->enabled());
  Advance(0.15);
  EXPECT_EQ(gm->BulletNumber(), other.bulletCount);

  // The defeat turn: the new weapon turns toward the animal, control comes back after the turn.
  OpenBattle();
  GameObject* animal = GameObject::Create("bear");
  // The animal stands 10 units along +x, directly to the right, so the turn must end at a yaw of
  // 90 degrees.
  animal->transform()->SetPosition(gm->gunObj->transform()->position() + Vector3(10, 0, 0));
  // The message carries the length of the turn as a float, 0.5 s, during which the screen is
  // locked; 0.6 s is enough to see it released.
  gm->SendMyMessage("attack", animal->transform(), std::any(0.5f));
  EXPECT_TRUE(gm->hasattacking);
  EXPECT_TRUE(gm->cantMoveScreen);
  Advance(0.6);
  EXPECT_FALSE(gm->cantMoveScreen);
  EXPECT_NEAR(gm->gunObj->transform()->localEulerAngles().y, 90, 0.5);
  // Once per battle.
  gm->cantMoveScreen = false;
  // hasattacking is still set from the first attack, so this one is ignored and the lock stays
  // off; OpenBattle then clears the flag and the same message works again.
  gm->SendMyMessage("attack", animal->transform(), std::any(0.5f));
  EXPECT_FALSE(gm->cantMoveScreen);
  OpenBattle();
  gm->SendMyMessage("attack", animal->transform(), std::any(0.5f));
  EXPECT_TRUE(gm->cantMoveScreen);
}

TEST_F(GameManagerTest, MessagesThatCannotBeHandledAreLoggedAndDropped) {
  ASSERT_TRUE(gm->InitPlayerController(0));
  OpenBattle();
  GameObject* animal = GameObject::Create("wolf");
  // The value must be a float: text in its place is refused before hasattacking is set, so the one
  // turn per battle is not used up.
  gm->SendMyMessage("attack", animal->transform(), std::any(std::string("soon")));
  EXPECT_FALSE(gm->hasattacking);
  EXPECT_FALSE(errorLines.empty());
  errorLines.clear();
  // changestate accepts an animal's controller or its object, but not a Transform.
  gm->SendMyMessage("changestate", animal->transform());
  EXPECT_FALSE(errorLines.empty());
  gm->SendMyMessage("hello", nullptr);
  EXPECT_EQ(gm->attackinganimal, 0);
}

TEST_F(GameManagerTest, ChangeStateClosesTheHealthBarOfAnyAnimalButTheTargetedOne) {
  auto makeAnimal = [](const char* name) {
    GameObject* go = GameObject::Create(name);
    auto* animal = go->AddComponent<GroundAniBase2>();
    GameObject* bar = GameObject::Create("blood", go->transform());
    animal->bloodUI = bar->AddComponent<MyBloodUI>();
    return animal;
  };
  GroundAniBase2* aimed = makeAnimal("aimed");
  GroundAniBase2* other = makeAnimal("other");
  Step();
  aimed->bloodUI->gameObject()->SetActive(true);
  other->bloodUI->gameObject()->SetActive(true);
  gm->SetTargetEnemyInfo(aimed);
  gm->SendMyMessage("changestate", aimed);
  gm->SendMyMessage("changestate", other);
  EXPECT_TRUE(aimed->bloodUI->isShown());
  EXPECT_FALSE(other->bloodUI->isShown());
  // Sent with the animal's object instead of its controller: the same.
  other->bloodUI->gameObject()->SetActive(true);
  gm->SendMyMessage("changestate", aimed->gameObject());
  gm->SendMyMessage("changestate", other->gameObject());
  EXPECT_TRUE(aimed->bloodUI->isShown());
  EXPECT_FALSE(other->bloodUI->isShown());
  EXPECT_FALSE(Logged("changestate"));
}

TEST_F(GameManagerTest, WeaponErrors) {
  // An id without a row falls back to the first weapon, with a line saying so.
  ASSERT_TRUE(gm->InitPlayerController(9999));
  EXPECT_EQ(gm->gunObj->GetComponentInChildren<FakeWeapon>()->id, MyData::myweapondatas()[0].id);
  EXPECT_TRUE(Logged("9999"));
  // A row whose resource is missing: no weapon, an error, and the old one already gone.
  engine::Handle<GameObject> old = gm->gunObj;
  // Registering the path again replaces the working factory with one that yields no object. The
  // swap removes the old weapon even when the new one cannot be loaded, so a failure leaves none.
  engine::Resources::RegisterPrefab(std::string(GameManager::kWeaponFolder) + MyData::myweapondatas()[3].prefab_name,
                                    [] { return std::unique_ptr<GameObject>(); });
  errorLines.clear();
  EXPECT_FALSE(gm->ChangeWeapon(MyData::myweapondatas()[3].id));
  Step();
  EXPECT_EQ(gm->gunObj.Get(), nullptr);
  EXPECT_EQ(gm->gunClone.Get(), nullptr);
  EXPECT_FALSE(errorLines.empty());
  EXPECT_EQ(old.Get(), nullptr);
  // The look control's entry points do nothing without a weapon.
  gm->SetMoveScale("2");
}

TEST_F(GameManagerTest, GameExitRunsTheCameraMoveThenTheFailureCallbacks) {
  int callbacks = 0;
  gm->GameFailure.push_back([&] { ++callbacks; });
  gm->GameExit();  // no look control yet: ignored
  EXPECT_EQ(callbacks, 0);
  ASSERT_TRUE(gm->InitPlayerController(0));
  gm->GameExit();
  EXPECT_EQ(gm->gunObj->GetComponent<FakeLook>()->exits, 1);
  EXPECT_EQ(callbacks, 1);
  gm->SetRecoverSpeed("3.5");
  EXPECT_EQ(gm->gunObj->GetComponent<FakeLook>()->calls, std::vector<std::string>{"RecoverSpeed 3.5"});
}

TEST_F(GameManagerTest, FailBackToMainReloadsTheLevelThroughTheMenu) {
  auto* shell = GameObject::Create("menu")->AddComponent<FakeShell>();
  gm->nowLevel = 7;
  ASSERT_TRUE(gm->InitPlayerController(0));
  Advance(1.2);
  gm->gameState = GameState::Battle;
  gm->FailBackToMain();
  Step();
  EXPECT_EQ(shell->loadedLevel, 7);
  EXPECT_EQ(gm->gunObj.Get(), nullptr);
  EXPECT_TRUE(gm->sceneCamera->enabled());
  EXPECT_EQ(shell->downPanels, 1);
  EXPECT_EQ(shell->homeGroups, 1);
  EXPECT_EQ(gm->gameState, GameState::Menu);
}

TEST_F(GameManagerTest, FailBackToMainWithoutAMenuReloadsTheSceneItself) {
  engine::SceneManager::RegisterScene("TestBattle", [](engine::Scene&) {
    GameObject::Create("SceneCamera")->AddComponent<engine::Camera>();
  });
  // The manager has to outlive the scene change, or gm would point at a destroyed object after the
  // load.
  engine::Object::DontDestroyOnLoad(gm->gameObject());
  engine::SceneManager::LoadScene("TestBattle");
  Step(2);
  ASSERT_NE(gm->sceneCamera.Get(), nullptr);
  ASSERT_TRUE(gm->InitPlayerController(0));
  Advance(1.2);
  EXPECT_FALSE(gm->sceneCamera->enabled());
  gm->gameState = GameState::Battle;
  gm->FailBackToMain();
  // The old camera goes with its scene, so sceneCamera must be bound to the one the builder makes
  // on the reload.
  Step(3);
  EXPECT_EQ(gm->gunObj.Get(), nullptr);
  ASSERT_NE(gm->sceneCamera.Get(), nullptr);  // bound again in the new scene
  EXPECT_TRUE(gm->sceneCamera->enabled());
  EXPECT_EQ(gm->gameState, GameState::Menu);
}

TEST_F(GameManagerTest, FrameDisplayOnlyInDeveloperModeAndQualityOnlyGoesDown) {
  auto* shell = GameObject::Create("menu")->AddComponent<FakeShell>();
  auto* monitor = GameObject::Create("FramesNumber")->AddComponent<FramesNumber>();
  gm->framesnumber = monitor;
  monitor->MaxFrames = 60;
  monitor->Frames = 58.5f;
  gm->ShowFrames();
  EXPECT_TRUE(shell->nextTexts.empty());
  GameManager::openGAD();
  gm->ShowFrames();
  EXPECT_EQ(shell->nextTexts, std::vector<std::string>{"60 58.5"});
  // Developer mode is switched on the class, so it is switched off here to keep it out of later
  // tests.
  GameManager::CloseGAD();

  gm->DownQuality();
  gm->DownQuality();
  EXPECT_TRUE(GameManager::LowQuality());
}

TEST_F(GameManagerTest, BulletsGoToTheDisplayAndARewardedVideoRemembersItsPurpose) {
  gm->AddBullet(7);
  EXPECT_EQ(display->addedBullets, 7);
  // No ad framework in this run: the purpose is kept and the video counts as not watched.
  gm->ShowRewardAD(5);
  EXPECT_EQ(gm->WhitchAd, 5);
  EXPECT_TRUE(Logged("rewarded video 5 not watched"));
}

TEST(GameManagerRewardTest, EachPurposeNamesItsEvent) {
  const std::vector<std::pair<int, EventTypeEnum>> table = {
      {1, EventTypeEnum::AdDoubleLevelReward}, {2, EventTypeEnum::AdRespawn},   {3, EventTypeEnum::AdRefreshTrophy},
      {4, EventTypeEnum::AdFreeWeapon},        {5, EventTypeEnum::AdOnlineRevenue}, {6, EventTypeEnum::AdFreeMoney},
      {7, EventTypeEnum::AdTryWeapon},         {8, EventTypeEnum::AdRookieWeapon}, {9, EventTypeEnum::AdLuckyWheel},
      {10, EventTypeEnum::RotateControl}};
  for (const auto& [index, event] : table) EXPECT_EQ(GameManager::RewardEventFor(index), event) << index;
  // 0 and 11 lie just outside the table of 1 to 10 and give no event.
  EXPECT_FALSE(GameManager::RewardEventFor(0).has_value());
  EXPECT_FALSE(GameManager::RewardEventFor(11).has_value());
}

}  // namespace

namespace {

TEST_F(GameManagerTest, TheCombatTextDisplayIsMadeOnceUnderTheController) {
  GameObject* system = GameObject::Find("GameManager/Combat Text System");
  ASSERT_NE(system, nullptr);
  EXPECT_NE(GameObject::Find("GameManager/Combat Text Canvas"), nullptr);
  // This local hides the fixture's display member, which is of a different type.
  auto* display = engine::CombatText::Instance();
  ASSERT_EQ(display, system->GetComponent<engine::CombatText>());
  EXPECT_TRUE(display->initialized());
  EXPECT_EQ(display->CombatTextCanvas.Get(), GameObject::Find("GameManager/Combat Text Canvas"));
}

}  // namespace
