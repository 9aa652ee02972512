#include <map>
#include <string>

#include "battle/BattleLauncher.h"
#include "battle/GameManager.h"
#include "engine/random/Random.h"
#include "BattleFixture.h"

namespace {

struct SceneCase {
  const char* scene;
  int level;
  std::optional<LevelType> type;
};

TEST(BattleLauncherTest, TheSceneFixesTheLevelType) {
  const std::vector<SceneCase> cases = {
      {"场景1", 1, LevelType::plain},    {"场景3", 10, LevelType::target}, {"场景6", 7, LevelType::plain},
      {"场景100", 5, LevelType::ground}, {"场景101", 2, LevelType::ground}, {"场景7", 1, std::nullopt},
      {"RenderTest", 1, std::nullopt},  {"场景", 1, std::nullopt},        {"场景10", 1, std::nullopt}};
  for (const SceneCase& c : cases) EXPECT_EQ(BattleLauncher::LevelTypeInScene(c.scene, c.level), c.type) << c.scene;
}

TEST(BattleLauncherTest, HalfTheLoadsAreGroundLevelsAndTheRestFollowTheFiveLevelCycle) {
  engine::Random::InitState(3);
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
  EXPECT_EQ(engine::GameObject::Find("starter")->GetComponent<LevelStarter>(), nullptr);
}

TEST_F(LevelStartTest, PlayWithoutAWaveManagerSaysSo) {
  EXPECT_FALSE(BattleLauncher::Play());
  EXPECT_TRUE(Logged("no wave manager"));
}

}  // namespace
