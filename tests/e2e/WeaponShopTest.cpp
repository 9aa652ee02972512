/*
 * Plays the weapon shop through the protocol as a chain of clicks, each step building on the money
 * or the screen the one before it left. Click presses a button and lets frames pass, while Money
 * and TextOf read the result back from the game. The test collects the gift, buys and selects a
 * weapon, tries one it cannot afford, then starts a level and asks the live weapon for its id.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>

#include "GameProcess.h"

using nlohmann::json;

namespace {

const std::string kHome = "DontDestroy/UICanvas/bg/Hub/HomeGroup";
const std::string kWeapons = "DontDestroy/UICanvas/bg/PopPanel/WeaponPanel(Clone)/bg/body";

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Steps 20 frames after the click so the game can act on it before the caller looks at the
// outcome. It uses EXPECT because a fatal assertion cannot return from a function that has a
// result.
json Click(GameProcess& game, const std::string& path) {
  json reply = game.Send("click", {{"path", path}});
  EXPECT_TRUE(reply["ok"].get<bool>()) << path << ": " << reply.dump();
  game.Send("step", {{"frames", 20}});
  return reply;
}

int Money(GameProcess& game) { return game.Send("state")["data"]["money"].get<int>(); }

// Gives an empty string both when nothing is found at the path and when the object has no text.
std::string TextOf(GameProcess& game, const std::string& path) {
  json t = game.Send("find", {{"path", path}});
  if (t["data"]["objects"].empty()) return "";
  return t["data"]["objects"][0].value("text", "");
}

// The menu as a player finds it: money from the shop's daily gift, the next weapon bought and
// selected on the weapon screen from the stage page, and the next level started with it.
TEST(WeaponShopTest, BuyTheNextWeaponSelectItAndHuntWithIt) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--seed", "11"});
  ASSERT_TRUE(game.Send("step", {{"frames", 60}})["ok"].get<bool>()) << game.ErrorOutput();

  // Later amounts are compared with this one, so the test does not depend on how much money a new
  // profile holds.
  const int start = Money(game);
  Click(game, kHome + "/BottomBar/btn_Shop");
  Click(game, kHome + "/ShopPanel/bg/body/GiftCard/btn_Free");
  ASSERT_EQ(Money(game), start + 300) << game.ErrorOutput();
  Click(game, kHome + "/BottomBar/btn_Hunt");

  Click(game, kHome + "/StagePanel/Page/image_BlackBg/btn_Weapon");
  json panels = game.Send("state")["data"]["panels"];
  ASSERT_EQ(panels, json::array({"WeaponPanel(Clone)"})) << panels.dump();
  EXPECT_EQ(TextOf(game, kWeapons + "/Rows/item_Weapon0/BUY/Text"), "USING");
  const std::string price = TextOf(game, kWeapons + "/Rows/item_Weapon1/BUY/Text");
  // Must stop the test here, because stoi throws on an empty string.
  ASSERT_FALSE(price.empty());
  ASSERT_LE(std::stoi(price), start + 300) << "the next weapon is affordable";
  Click(game, kWeapons + "/Rows/item_Weapon1/BUY");
  EXPECT_EQ(Money(game), start + 300 - std::stoi(price));
  EXPECT_EQ(TextOf(game, kWeapons + "/Rows/item_Weapon1/BUY/Text"), "USING");
  EXPECT_EQ(TextOf(game, kWeapons + "/Rows/item_Weapon0/BUY/Text"), "USE THIS");
  // A weapon the player cannot afford stays locked, with the toast.
  Click(game, kWeapons + "/Rows/item_Weapon9/BUY");
  // The amount is the same as after the purchase, so the refused click cost nothing.
  EXPECT_EQ(Money(game), start + 300 - std::stoi(price));
  EXPECT_NE(TextOf(game, kWeapons + "/Rows/item_Weapon9/BUY/Text"), "USING");
  Click(game, kWeapons + "/close");
  game.Send("step", {{"frames", 30}});
  EXPECT_TRUE(game.Send("state")["data"]["panels"].empty());

  Click(game, kHome + "/StagePanel/Page/image_BlackBg/btn_Play");
  // Through the flight in; the rocket offer is declined so the chosen weapon comes up.
  json weapon;
  // Waits up to 60 game seconds, one at a time, until an active WeaponScript turns up.
  for (int wait = 0; wait < 60 && weapon.is_null(); ++wait) {
    game.Send("step", {{"seconds", 1}});
    json found = game.Send("find", {{"component", "WeaponScript"}, {"includeInactive", false}});
    if (!found["data"]["objects"].empty()) {
      weapon = found["data"]["objects"][0];
      break;
    }
    json buttons = game.Send("find", {{"component", "Button"}, {"includeInactive", false}});
    for (const json& b : buttons["data"]["objects"]) {
      const std::string p = b["path"];
      const std::string name = Lower(b["name"].get<std::string>());
      // Names are compared in lower case and only under RPGPanel, so a similar button elsewhere is
      // left alone. At most one is clicked per round, and the next round fetches a new list.
      if (p.find("RPGPanel") != std::string::npos && (name == "no" || name == "btn_no" || name == "close")) {
        game.Send("click", {{"path", p}});
        break;
      }
    }
  }
  ASSERT_FALSE(weapon.is_null()) << game.ErrorOutput();
  // A "#" followed by the id addresses this exact object, even if others share its path.
  const std::string path = "#" + std::to_string(weapon["id"].get<long long>());
  json id = game.Send("get", {{"path", path}, {"component", "WeaponScript"}, {"property", "id"}});
  ASSERT_TRUE(id["ok"].get<bool>()) << id.dump();
  // Id 1 belongs to the row item_Weapon1 bought above; the starting weapon sits in row 0.
  EXPECT_EQ(id["data"]["id"], 1) << "the battle runs with the weapon bought and selected";
  game.Send("step", {{"seconds", 1}});
  json state = game.Send("state")["data"];
  EXPECT_EQ(state["gameState"], "Battle");
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
