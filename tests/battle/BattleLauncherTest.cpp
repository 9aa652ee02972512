/*
 * Checks how a scene name and a level number settle the level type, how a level gets its scene,
 * and how a battle is planned and started. The first two tests call static functions outside any
 * fixture; the rest use BattleTest and step its engine by hand. A start goes in order:
 * PrepareLevel stores the level, the scene is built, then LevelStarter begins the arrival.
 */
#include <map>
#include <string>

#include "battle/BattleLauncher.h"
#include "battle/GameManager.h"
#include "engine/core/SceneManager.h"
#include "engine/random/Random.h"
#include "BattleFixture.h"

namespace {

struct SceneCase {
  const char* scene;
  int level;
  std::optional<LevelType> type;
};

TEST(BattleLauncherTest, TheSceneFixesTheLevelType) {
  // The scene decides first: 场景100 with level 5 stays ground although 5 is a multiple of five,
  // while 场景3 with level 10 is target. 场景10 has no type, so a name that merely begins like 场景1
  // must not match.
  const std::vector<SceneCase> cases = {
      {"场景1", 1, LevelType::plain},    {"场景3", 10, LevelType::target}, {"场景6", 7, LevelType::plain},
      {"场景100", 5, LevelType::ground}, {"场景101", 2, LevelType::ground}, {"场景7", 1, std::nullopt},
      {"RenderTest", 1, std::nullopt},  {"场景", 1, std::nullopt},        {"场景10", 1, std::nullopt}};
  for (const SceneCase& c : cases) EXPECT_EQ(BattleLauncher::LevelTypeInScene(c.scene, c.level), c.type) << c.scene;
}

TEST(BattleLauncherTest, HalfTheLoadsAreGroundLevelsAndTheRestFollowTheFiveLevelCycle) {
  engine::Random::InitState(3);
  // Whole division of the level by five gives 0, 0, 1, 2, 3, 4, 5, 6 for these rows, and the scene
  // number runs 1, 1, 6, 5, 4, 3, 2, 1: it counts down and wraps after six blocks.
  const std::map<int, std::string> cycle = {{1, "场景1"}, {4, "场景1"}, {5, "场景6"}, {12, "场景5"},
                                            {17, "场景4"}, {24, "场景3"}, {29, "场景2"}, {30, "场景1"}};
  int ground = 0;
  int draws = 0;
  for (const auto& [level, scene] : cycle) {
    for (int i = 0; i < 100; ++i, ++draws) {
      const BattleLauncher::Choice c = BattleLauncher::ChooseLevelScene(level);
      if (c.type == LevelType::ground) {
        ++ground;
        EXPECT_TRUE(c.scene == "场景100" || c.scene == "场景101") << c.scene;
      } else {
        EXPECT_EQ(c.scene, scene) << level;
        EXPECT_EQ(c.type, level % 5 == 0 ? LevelType::target : LevelType::plain);
      }
    }
  }
  // Eight levels of 100 draws make 800, so the ground count must lie within 80 of 400; the fixed
  // seed above keeps the result repeatable.
  EXPECT_NEAR(ground, draws / 2, draws / 10);
}

class LevelStartTest : public BattleTest {};

TEST_F(LevelStartTest, PlayStartsTheArrivalOnceTheSceneHasStarted) {
  BattleLauncher::PrepareLevel(4, LevelType::plain);
  GameManager* gm = GameManager::Instance();
  EXPECT_EQ(gm->NowLevel(), 4);
  EXPECT_EQ(GameManager::bulletuse, 1);
  WaveManager* w = MakeScene();
  engine::GameObject::Create("starter")->AddComponent<LevelStarter>();
  Step();
  EXPECT_EQ(w->AnmBaseList.size(), 40u);
  EXPECT_TRUE(w->arrivalStarted());
  EXPECT_EQ(gm->gameState, GameState::Battle);
  EXPECT_EQ(gm->PlayTimes, 1);
  EXPECT_FALSE(w->Player->activeSelf());
  Step();
  // The lookup is dereferenced, so the object must still be there; the component alone is expected
  // to be gone.
  EXPECT_EQ(engine::GameObject::Find("starter")->GetComponent<LevelStarter>(), nullptr);
}

TEST_F(LevelStartTest, PlayWithoutAWaveManagerSaysSo) {
  EXPECT_FALSE(BattleLauncher::Play());
  EXPECT_TRUE(Logged("no wave manager"));
}

}  // namespace

namespace {

class StartPlanTest : public BattleTest {};

TEST_F(StartPlanTest, WhatTheProgramOpens) {
  engine::SceneManager::RegisterScene("场景3", [](engine::Scene&) {});
  engine::SceneManager::RegisterScene("场景100", [](engine::Scene&) {});
  const int next = BattleLauncher::NextLevel();
  struct Case {
    std::string scene;
    std::optional<int> level;
    int planLevel;
    bool battle;
    bool error;
  };
  // A level needs a battle scene and must be positive: RenderTest with 4, no scene with 5, and
  // levels 0 and -2 are refused.
  const std::vector<Case> cases = {
      {"场景3", 7, 7, true, false},         {"场景3", std::nullopt, next, true, false},
      {"场景100", 10, 10, true, false},     {"RenderTest", std::nullopt, 0, false, false},
      {"RenderTest", 4, 0, false, true},    {"场景3", 0, 0, false, true},
      {"", 5, 0, false, true},              {"场景3", -2, 0, false, true}};
  for (const Case& c : cases) {
    const auto plan = BattleLauncher::PlanStart(c.scene, c.level);
    EXPECT_EQ(!plan.error.empty(), c.error) << c.scene << " " << c.level.value_or(-99) << ": " << plan.error;
    if (c.error) continue;
    EXPECT_EQ(plan.scene, c.scene);
    EXPECT_EQ(plan.level, c.planLevel) << c.scene;
    EXPECT_EQ(plan.startBattle, c.battle) << c.scene;
  }
  EXPECT_EQ(BattleLauncher::PlanStart("场景100", 10).type, LevelType::ground);
  EXPECT_EQ(BattleLauncher::PlanStart("场景3", 10).type, LevelType::target);
}

TEST_F(StartPlanTest, NoSceneAskedForOpensTheNextLevelsSceneWithoutStartingTheBattle) {
  for (const char* name : {"场景1", "场景100", "场景101"}) engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
  // The choice between ground and plain scenes is random, so one plan would not show both
  // outcomes.
  for (int i = 0; i < 20; ++i) {
    const auto plan = BattleLauncher::PlanStart("", std::nullopt);
    ASSERT_TRUE(plan.error.empty());
    EXPECT_FALSE(plan.startBattle);
    if (plan.scene == "RenderTest") continue;  // a plain level's scene not registered here
    EXPECT_EQ(plan.level, BattleLauncher::NextLevel());
    EXPECT_TRUE(plan.scene == "场景1" || plan.scene == "场景100" || plan.scene == "场景101") << plan.scene;
  }
}

}  // namespace
