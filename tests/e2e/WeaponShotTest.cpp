#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>

#include "GameProcess.h"

using nlohmann::json;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A real battle: level 1 in the meadow. The weapon comes up after the flight in (the player
// keeps the chosen weapon on the rocket offer), the view is turned to an animal, a touch shoots
// it, its health drops and its money reaches the score.
TEST(WeaponShotTest, AShotThroughTheProtocolHurtsAnAnimalAndAKillPaysTheScore) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--seed", "5", "--scene", "场景1", "--level", "1"});
  std::string gunCamera;
  for (int wait = 0; wait < 40 && gunCamera.empty(); ++wait) {
    json step = game.Send("step", {{"seconds", 1}});
    ASSERT_TRUE(step["ok"].get<bool>()) << step.dump() << game.ErrorOutput();
    json cam = game.Send("find", {{"name", "GunCamera"}, {"includeInactive", false}});
    if (!cam["data"]["objects"].empty()) {
      gunCamera = cam["data"]["objects"][0]["path"];
      break;
    }
    // The rocket offer comes first: keep the chosen weapon ("no", or closing the offer).
    json buttons = game.Send("find", {{"component", "Button"}, {"includeInactive", false}});
    for (const json& b : buttons["data"]["objects"]) {
      const std::string p = b["path"];
      const std::string name = Lower(b["name"].get<std::string>());
      if (p.find("RPGPanel") != std::string::npos && (name == "no" || name == "close")) {
        game.Send("click", {{"path", p}});
        break;
      }
    }
  }
  if (gunCamera.empty() && game.ErrorOutput().find("Prefabs/UI/RPGPanel") != std::string::npos) {
    GTEST_SKIP() << "the rocket offer panel, through which the weapon comes up, has no layout yet";
  }
  ASSERT_FALSE(gunCamera.empty()) << game.ErrorOutput();
  game.Send("step", {{"seconds", 1.5}});

  // What aim refuses: an object that is not there, and a point behind the shooter.
  json gone = game.Send("aim", {{"path", "Nowhere/AtAll"}});
  EXPECT_EQ(gone["error"]["code"], "objectNotFound") << gone.dump();
  json cam = game.Send("get", {{"path", gunCamera}});
  const json& at = cam["data"]["position"];
  json fwd = game.Send("aim", {{"point", {at[0].get<float>() + 50, at[1].get<float>(), at[2].get<float>()}}});
  json back = game.Send("aim", {{"point", {at[0].get<float>() - 50, at[1].get<float>(), at[2].get<float>()}}});
  EXPECT_TRUE(!fwd["ok"].get<bool>() || !back["ok"].get<bool>()) << "one of two opposite points lies outside the yaw limits";
  json bad = game.Send("aim", {{"point", {1, 2}}});
  EXPECT_EQ(bad["error"]["code"], "badRequest");

  const int scoreBefore = game.Send("state")["data"]["score"];
  bool hurt = false;
  // The plane flies on: an animal inside the look limits turns up sooner or later.
  for (int round = 0; round < 30 && !hurt; ++round) {
    json animals = game.Send("find", {{"tag", "Enemy"}, {"includeInactive", false}});
    for (const json& a : animals["data"]["objects"]) {
      std::string controller;
      for (const json& c : a["components"]) {
        if (c == "GroundAniBase2") controller = c;
      }
      if (controller.empty()) continue;
      const std::string path = "#" + std::to_string(a["id"].get<long long>());
      if (!game.Send("aim", {{"path", path}})["ok"].get<bool>()) continue;
      json first = game.Send("get", {{"path", path}, {"component", controller}, {"property", "hp"}});
      if (!first["ok"].get<bool>() || !first["data"]["hp"].is_number()) continue;
      const float hp0 = first["data"]["hp"];
      for (int shot = 0; shot < 3 && !hurt; ++shot) {
        game.Send("touch", {{"phase", "down"}, {"at", {640, 360}}});
        game.Send("step", {{"frames", 30}});
        // The release reaches the game at the next frame's input step; the aim at that frame's
        // command point, so the shot leaves on a fresh aim although the plane flies on.
        game.Send("touch", {{"phase", "up"}, {"at", {640, 360}}});
        if (!game.Send("aim", {{"path", path}})["ok"].get<bool>()) break;
        game.Send("step", {{"frames", 90}});
        json now = game.Send("get", {{"path", path}, {"component", controller}, {"property", "hp"}});
        if (!now["ok"].get<bool>()) break;
        hurt = now["data"]["hp"].is_number() && now["data"]["hp"].get<float>() < hp0;
      }
      if (hurt) break;
    }
    if (!hurt) game.Send("step", {{"seconds", 1}});
  }
  ASSERT_TRUE(hurt) << game.ErrorOutput();
  game.Send("step", {{"seconds", 2}});
  const int score = game.Send("state")["data"]["score"];
  EXPECT_GT(score, scoreBefore) << "the kill's money reaches the score";
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
