#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "GameProcess.h"

using nlohmann::json;

namespace {

const std::string kPop = "DontDestroy/UICanvas/bg/PopPanel/";
const std::string kStage = "DontDestroy/UICanvas/bg/Hub/HomeGroup/StagePanel/Page/";

json State(GameProcess& game) { return game.Send("state")["data"]; }

bool Active(GameProcess& game, const std::string& path) {
  json r = game.Send("get", {{"path", path}});
  return r["ok"].get<bool>() && r["data"]["activeInHierarchy"].get<bool>();
}

// The number on the level card resting in the list's middle (the screen's centre line).
int ShownLevel(GameProcess& game) {
  json items = game.Send("find", {{"name", "text_Level"}, {"includeInactive", false}});
  int best = -1;
  float nearest = 1e9f;
  for (const json& item : items["data"]["objects"]) {
    const float d = std::abs(item["screen"][0].get<float>() - 640.0f);
    if (d < nearest) nearest = d, best = std::stoi(item["text"].get<std::string>());
  }
  return best;
}

// Stars shown on the card of `level`: the shown stars under that card's number.
int StarsOnCard(GameProcess& game, int level) {
  json items = game.Send("find", {{"name", "text_Level"}, {"includeInactive", false}});
  float x = -1;
  for (const json& item : items["data"]["objects"]) {
    if (item["text"] == std::to_string(level)) x = item["screen"][0];
  }
  if (x < 0) return -1;
  int n = 0;
  for (const char* name : {"Star0", "Star1", "Star2"}) {
    json stars = game.Send("find", {{"name", name}, {"includeInactive", false}});
    for (const json& star : stars["data"]["objects"]) {
      if (star["path"].get<std::string>().find("listView2") == std::string::npos) continue;
      n += std::abs(star["screen"][0].get<float>() - x) < 60 ? 1 : 0;
    }
  }
  return n;
}

// Play, then the flight in; the rocket-launcher offer is declined and the weapon comes up.
void FlyIn(GameProcess& game, bool expectFreeOffer) {
  ASSERT_TRUE(game.Send("click", {{"path", kStage + "image_BlackBg/btn_Play"}})["ok"].get<bool>());
  json wait =
      game.Send("waitFor", {{"path", kPop + "RPGPanel(Clone)"}, {"state", "present"}, {"frames", 3000}});
  ASSERT_TRUE(wait["ok"].get<bool>()) << wait.dump() << game.ErrorOutput();
  game.Send("step", {{"frames", 20}});
  const std::string body = kPop + "RPGPanel(Clone)/bg/body/";
  EXPECT_EQ(Active(game, body + "free"), expectFreeOffer);
  EXPECT_EQ(Active(game, body + "ad"), !expectFreeOffer);
  EXPECT_EQ(Active(game, body + "no"), !expectFreeOffer);
  EXPECT_TRUE(Active(game, body + "close"));
  EXPECT_EQ(State(game)["gameState"], "Fail") << "the battle waits for the choice";
  game.Send("click", {{"path", body + "close"}});
  game.Send("step", {{"frames", 90}});
  json s = State(game);
  ASSERT_EQ(s["gameState"], "Battle");
  ASSERT_GT(s["bullets"].get<int>(), 0) << "the chosen weapon took over";
}

// The weapon offers that may open over a battle (a better weapon when the magazine runs low) are
// declined, so the battle goes on.
void DismissOffers(GameProcess& game) {
  json panels = State(game)["panels"];
  if (panels.empty()) return;
  const std::string top = panels.back();
  for (const char* own :
       {"BattlePanel(Clone)", "FailPanel(Clone)", "SuccessPanel(Clone)", "RPGPanel(Clone)"}) {
    if (top == own) return;
  }
  json buttons = game.Send("find", {{"component", "Button"}, {"includeInactive", false}});
  for (const json& b : buttons["data"]["objects"]) {
    const std::string path = b["path"];
    const std::string name = b["name"];
    if (path.find(top) != std::string::npos && (name == "btn_No" || name == "close" || name == "btn_Close")) {
      game.Send("click", {{"path", path}});
      game.Send("step", {{"frames", 30}});
      return;
    }
  }
}

// One aimed shot at a live animal; false when none is in reach.
bool ShootAnAnimal(GameProcess& game) {
  DismissOffers(game);
  json animals = game.Send("find", {{"tag", "Enemy"}, {"includeInactive", false}});
  for (const json& a : animals["data"]["objects"]) {
    bool controller = false;
    for (const json& c : a["components"]) controller |= c == "GroundAniBase2" || c == "GroundAniBirdBase";
    if (!controller) continue;
    const std::string path = "#" + std::to_string(a["id"].get<long long>());
    if (!game.Send("aim", {{"path", path}})["ok"].get<bool>()) continue;
    game.Send("touch", {{"phase", "down"}, {"at", {640, 360}}});
    game.Send("step", {{"frames", 30}});
    game.Send("touch", {{"phase", "up"}, {"at", {640, 360}}});
    // The plane flies on: aim again for the frame the release fires in.
    game.Send("aim", {{"path", path}});
    game.Send("step", {{"frames", 90}});
    return true;
  }
  return false;
}

// A fresh profile: the hub shows level 1; the battle is won with aimed shots; the success panel
// pays once; the hub moves on to level 2 with level 1's stars, and a new run still has them.
TEST(LevelRoadTest, WinCollectAndTheProfileKeepsTheLevel) {
  TempDir data;
  {
    GameProcess game({"--data-dir", data.path(), "--seed", "5"});
    game.Send("step", {{"frames", 30}});
    json s = State(game);
    ASSERT_EQ(s["gameState"], "Menu") << game.ErrorOutput();
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(ShownLevel(game), 1);
    FlyIn(game, true);
    for (int round = 0; round < 60; ++round) {
      s = State(game);
      if (s["gameState"] != "Battle" || s["stars"].get<int>() >= 3) break;
      if (!ShootAnAnimal(game)) game.Send("step", {{"frames", 60}});
    }
    ASSERT_EQ(State(game)["stars"], 3) << "the third star was not reached with aimed shots";
    json wait = game.Send(
        "waitFor",
        {{"path", kPop + "SuccessPanel(Clone)/bg/body/btn_Get"}, {"state", "active"}, {"frames", 1200}});
    ASSERT_TRUE(wait["ok"].get<bool>()) << wait.dump();
    // The cover over the buttons goes once the next level's scene has loaded behind the panel.
    wait = game.Send(
        "waitFor",
        {{"path", kPop + "SuccessPanel(Clone)/bg/body/zhegai"}, {"state", "inactive"}, {"frames", 20000}});
    ASSERT_TRUE(wait["ok"].get<bool>()) << wait.dump();
    const json reward = game.Send(
        "get", {{"path", kPop + "SuccessPanel(Clone)/bg/body/Reward/text_Money"}, {"component", "Text"}});
    const int money = State(game)["money"];
    const int score = State(game)["score"];
    game.Send("click", {{"path", kPop + "SuccessPanel(Clone)/bg/body/btn_Get"}});
    game.Send("click", {{"path", kPop + "SuccessPanel(Clone)/bg/body/btn_Get"}});
    game.Send("step", {{"frames", 240}});
    s = State(game);
    EXPECT_EQ(s["gameState"], "Menu");
    EXPECT_EQ(s["money"].get<int>() - money, score) << "the level pays once: " << reward.dump();
    EXPECT_EQ(s["level"], 2);
    EXPECT_EQ(ShownLevel(game), 2);
    EXPECT_EQ(StarsOnCard(game, 1), 3);
    EXPECT_TRUE(game.Send("quit")["ok"].get<bool>());
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  GameProcess again({"--data-dir", data.path(), "--seed", "6"});
  again.Send("step", {{"frames", 30}});
  EXPECT_EQ(State(again)["level"], 2) << again.ErrorOutput();
  EXPECT_EQ(ShownLevel(again), 2);
  EXPECT_EQ(StarsOnCard(again, 1), 3);
}

// Out of bullets: the failure panel offers the revive; declining goes back to the same level.
TEST(LevelRoadTest, LoseDeclineTheReviveAndBeBackOnTheSameLevel) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--seed", "5"});
  game.Send("step", {{"frames", 30}});
  FlyIn(game, true);
  // Shots straight ahead, at the sky over the landscape.
  for (int shot = 0; shot < 40 && State(game)["gameState"] == "Battle"; ++shot) {
    DismissOffers(game);
    game.Send("touch", {{"phase", "down"}, {"at", {640, 700}}});
    game.Send("step", {{"frames", 30}});
    game.Send("touch", {{"phase", "up"}, {"at", {640, 700}}});
    game.Send("step", {{"frames", 60}});
  }
  json wait = game.Send(
      "waitFor", {{"path", kPop + "FailPanel(Clone)/bg/body/btn_Yes"}, {"state", "active"}, {"frames", 600}});
  ASSERT_TRUE(wait["ok"].get<bool>()) << wait.dump() << State(game).dump();
  EXPECT_EQ(State(game)["bullets"], 0);
  EXPECT_FALSE(Active(game, kPop + "FailPanel(Clone)/bg/body/btn_Free"));
  game.Send("click", {{"path", kPop + "FailPanel(Clone)/bg/body/btn_No"}});
  // Behind the black fade the level's scene loads again; then the menu is back.
  wait = game.Send("waitFor",
                   {{"path", kStage + "image_BlackBg/btn_Play"}, {"state", "active"}, {"frames", 20000}});
  ASSERT_TRUE(wait["ok"].get<bool>()) << wait.dump() << State(game).dump();
  game.Send("step", {{"frames", 60}});
  json s = State(game);
  EXPECT_EQ(s["gameState"], "Menu");
  EXPECT_EQ(s["level"], 1);
  EXPECT_TRUE(s["panels"].empty());
  EXPECT_EQ(ShownLevel(game), 1);
  EXPECT_TRUE(Active(game, kStage + "image_BlackBg/btn_Play"));
}

// A target level: the list unlocked (a tester's switch) and dragged on until a load makes a level
// a target level; its offer costs a video; the countdown runs out and the battle ends.
TEST(LevelRoadTest, ATargetLevelPlaysToTheEndOfItsCountdown) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--seed", "8"});
  game.Send("step", {{"frames", 30}});
  ASSERT_TRUE(game.Send("set", {{"path", "DontDestroy/UICanvas/bg/Hub/HomeGroup/StagePanel"},
                                {"component", "StagePanel"},
                                {"property", "unLockLevel"},
                                {"value", true}})["ok"]
                  .get<bool>());
  json s;
  for (int drag = 0; drag < 20; ++drag) {
    game.Send("drag", {{"from", {740, 407}}, {"to", {569, 407}}, {"frames", 20}});
    // The snap, then the black-fade load of the chosen level.
    game.Send("step", {{"frames", 90}});
    json loaded = game.Send("waitFor", {{"path", "DontDestroy/UICanvas/bg/Hub/HomeGroup/StagePanel"},
                                        {"state", "property"},
                                        {"component", "StagePanel"},
                                        {"property", "cantouchplay"},
                                        {"equals", true},
                                        {"frames", 20000}});
    ASSERT_TRUE(loaded["ok"].get<bool>()) << loaded.dump();
    game.Send("step", {{"frames", 10}});
    s = State(game);
    if (s["levelType"] == "target") break;
  }
  ASSERT_EQ(s["levelType"], "target") << s.dump();
  const int level = s["level"];
  EXPECT_EQ(level % 5, 0);
  json wave = game.Send("find", {{"component", "WaveManager"}});
  ASSERT_FALSE(wave["data"]["objects"].empty());
  EXPECT_EQ(ShownLevel(game), level);
  ASSERT_TRUE(game.Send("click", {{"path", kStage + "image_BlackBg/btn_Play"}})["ok"].get<bool>());
  json wait =
      game.Send("waitFor", {{"path", kPop + "RPGPanel(Clone)"}, {"state", "present"}, {"frames", 3000}});
  ASSERT_TRUE(wait["ok"].get<bool>()) << wait.dump() << game.ErrorOutput();
  game.Send("step", {{"frames", 20}});
  const std::string body = kPop + "RPGPanel(Clone)/bg/body/";
  EXPECT_FALSE(Active(game, body + "free")) << "from level 2 on the launcher costs a video";
  EXPECT_TRUE(Active(game, body + "ad"));
  game.Send("click", {{"path", body + "no"}});
  game.Send("step", {{"frames", 60}});
  ASSERT_EQ(State(game)["gameState"], "Battle");
  for (int second = 0; second < 40 && State(game)["gameState"] == "Battle"; ++second)
    game.Send("step", {{"seconds", 1}});
  s = State(game);
  EXPECT_NE(s["gameState"], "Battle") << "the countdown ended the battle: " << s.dump();
}

}  // namespace
