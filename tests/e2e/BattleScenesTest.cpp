/*
 * Starts the game directly in a battle scene, with a new process and data folder for each table
 * row, and compares the spawned counts, the game manager's state and the logged level type with
 * that row. A second test checks that a scene and level which make no battle end the game with
 * exit code 2.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "GameProcess.h"

using nlohmann::json;

namespace {

struct SceneCase {
  const char* scene;
  int level;
  const char* type;  // what the scene makes of the level
  int animals;
  int props;  // targets and ammunition boxes
};

// Empty on purpose: it only ties the table rows to the test body.
class BattleScenesTest : public ::testing::TestWithParam<SceneCase> {};

// Boots the real game straight into one battle scene at one level and reads the wave manager
// through the protocol.
TEST_P(BattleScenesTest, TheSceneSpawnsWhatItsLevelTypeAsks) {
  const SceneCase& c = GetParam();
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--seed", "11", "--scene", c.scene, "--level", std::to_string(c.level)});
  json step = game.Send("step", {{"frames", 3}});
  ASSERT_TRUE(step["ok"].get<bool>()) << step.dump() << game.ErrorOutput();

  json found = game.Send("find", {{"component", "WaveManager"}});
  ASSERT_TRUE(found["ok"].get<bool>()) << found.dump();
  ASSERT_EQ(found["data"]["objects"].size(), 1u) << found.dump();
  // There must be exactly one wave manager; its path is taken from the search, so the test does
  // not depend on where a scene keeps it.
  const std::string path = found["data"]["objects"][0]["path"];

  json wave = game.Send("get", {{"path", path}, {"component", "WaveManager"}});
  ASSERT_TRUE(wave["ok"].get<bool>()) << wave.dump();
  const json& w = wave["data"];
  EXPECT_EQ(w["AnmBaseList"].size(), static_cast<size_t>(c.animals)) << c.scene;
  EXPECT_EQ(w["PropList"].size(), static_cast<size_t>(c.props)) << c.scene;
  // The target row spawns no animals, so it has no attack sum to check.
  if (c.animals > 0) {
    EXPECT_GT(w["sumAttack"].get<int>(), 0) << c.scene;
  }

  json gm = game.Send("get", {{"path", "GameManager"}, {"component", "GameManager"}});
  ASSERT_TRUE(gm["ok"].get<bool>()) << gm.dump();
  EXPECT_EQ(gm["data"]["nowLevel"], c.level);
  // The battle has started as Play starts it.
  EXPECT_EQ(gm["data"]["gameState"], 1);
  EXPECT_EQ(gm["data"]["PlayTimes"], 1);
  // The level's type is read from the log, for example "Battle of level 26 (plain)".
  const std::string log = game.ErrorOutput();
  EXPECT_NE(log.find(std::string("Battle of level ") + std::to_string(c.level) + " (" + c.type + ")"), std::string::npos)
      << log;
  EXPECT_EQ(game.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BattleScenesTest,
                         ::testing::Values(SceneCase{"场景1", 1, "plain", 40, 3}, SceneCase{"场景2", 26, "plain", 40, 3},
                                           SceneCase{"场景3", 21, "plain", 40, 3}, SceneCase{"场景4", 16, "plain", 40, 3},
                                           SceneCase{"场景5", 10, "target", 0, 103}, SceneCase{"场景6", 6, "plain", 40, 3},
                                           SceneCase{"场景100", 3, "ground", 8, 0}, SceneCase{"场景101", 8, "ground", 8, 0}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                           // Test names should be plain ASCII letters and digits, so the scene's
                           // prefix is cut off by its length in bytes: "场景101" at level 8 becomes
                           // "Scene101Level8".
                           const std::string scene = info.param.scene;
                           return "Scene" + scene.substr(std::string("场景").size()) + "Level" +
                                  std::to_string(info.param.level);
                         });

TEST(BattleStartTest, ALevelNeedsABattleScene) {
  TempDir data;
  // One pair has a usable level but a scene that is no battle, the other a battle scene with level
  // 0. Each must fail by itself.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--scene", "RenderTest", "--level", "3"},
                                               std::vector<std::string>{"--scene", "场景1", "--level", "0"}}) {
    std::vector<std::string> all = {"--data-dir", data.path()};
    all.insert(all.end(), args.begin(), args.end());
    GameProcess game(all, GameProcess::Launch{true, false});
    EXPECT_EQ(game.WaitForExit(), 2) << args[1] << " " << args[3];
  }
}

}  // namespace
