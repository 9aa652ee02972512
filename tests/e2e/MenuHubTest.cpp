/*
 * Plays the hub's prize wheel through the real game, from the header to the payout. The test
 * writes an ad configuration, starts the game on a fresh data folder and compares the header with
 * the reported state. It then pays for a spin with a rewarded video and checks the money gained,
 * the header and the log against the segment drawn. Widgets are reached through the references
 * held by the hub's UIController, so only the hub's own path is fixed here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/GameProcess.h"

using nlohmann::json;

namespace {

constexpr const char* kHub = "DontDestroy/UICanvas/bg/Hub";
// Indexed by whichReward, counting from 0: segment 2 pays 6000.
constexpr int kPrizes[7] = {1000, 10000, 6000, 2200, 4000, 5200, 8888};

// A refused request is recorded as a failure with its arguments and reply, but the test goes on.
json Ok(GameProcess& game, const std::string& cmd, const json& args = json::object()) {
  json r = game.Send(cmd, args);
  EXPECT_TRUE(r.value("ok", false)) << cmd << " " << args.dump() << " -> " << r.dump();
  return r;
}

// The text of the widget a hub field refers to, found through the field's reference.
std::string FieldText(GameProcess& game, const std::string& field) {
  json hub = Ok(game, "get", {{"path", kHub}, {"component", "UIController"}})["data"];
  const json& ref = hub[field];
  std::string path;
  if (ref.is_object() && ref.contains("path")) path = ref["path"];
  // The marker text makes the caller's comparison fail and shows what the field held.
  if (path.empty()) return "<no reference: " + ref.dump() + ">";
  return Ok(game, "get", {{"path", path}, {"component", "Text"}, {"property", "text"}})["data"]["text"];
}

std::string FieldPath(GameProcess& game, const std::string& field) {
  json hub = Ok(game, "get", {{"path", kHub}, {"component", "UIController"}})["data"];
  // A field that is missing or holds no object gives an empty path, which callers must check
  // before using it.
  return hub[field].is_object() ? hub[field].value("path", "") : "";
}

}  // namespace

TEST(MenuHubTest, HeaderShowsTheProfileAndTheWheelPaysItsSegment) {
  // Declared before the game, so the folder is removed only after the process has been stopped.
  TempDir data;
  const std::string config = (std::filesystem::path(data.path()) / "ads.json").string();
  const json doc = {{"libs",
                     {{"max",
                       {{"sdk_key", "e2e-hub-key"},
                        {"interstitial_ad_unit_id", "iv-hub"},
                        {"rewarded_ad_unit_id", "rv-hub"},
                        {"sim_fill_rate", 1},
                        {"sim_load_seconds", 0.3},
                        {"sim_init_seconds", 0.1},
                        {"sim_rewarded_seconds", 2}}}}}};
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game starts.
  std::ofstream(config) << doc.dump();
  GameProcess game({"--data-dir", data.path(), "--config", config, "--seed", "11"});
  Ok(game, "step", {{"frames", 5}});

  // The header as the profile has it.
  json state = Ok(game, "state")["data"];
  const int money = state["money"];
  EXPECT_EQ(FieldText(game, "text_Money"), std::to_string(money));
  EXPECT_EQ(FieldText(game, "text_PlayerName"), state["playerName"].get<std::string>());
  // Searching back from position 0 can match only there, so this tests the prefix and leaves the
  // rank itself open.
  EXPECT_EQ(FieldText(game, "text_Rank").rfind("NO.", 0), 0u);

  // The wheel: open the popup, pay for the spin with a rewarded video, watch it turn and pay.
  Ok(game, "waitFor", {{"path", "SDK"}, {"component", "SDK"}, {"property", "ADMgr.IsInit"}, {"equals", true}});
  // One second is longer than the 0.3 given as sim_load_seconds above.
  Ok(game, "step", {{"seconds", 1}});
  const std::string popup = FieldPath(game, "_rewards");
  ASSERT_FALSE(popup.empty());
  Ok(game, "set", {{"path", popup}, {"property", "active"}, {"value", true}});
  const std::string spin = FieldPath(game, "btn_Double1");
  ASSERT_FALSE(spin.empty());
  Ok(game, "click", {{"path", spin}});
  Ok(game, "waitFor", {{"path", "MaxAds/Fullscreen"}, {"state", "active"}, {"frames", 30}});
  // The close button is clicked only once the reward is earned, since the spin is expected to
  // follow from it.
  Ok(game, "waitFor",
     {{"path", "MaxAds"}, {"component", "MaxAdScreen"}, {"property", "rewardEarned"}, {"equals", true}, {"frames", 400}});
  Ok(game, "click", {{"path", "MaxAds/Fullscreen/Close"}});
  // The start has to be seen first: a wheel not yet turning would satisfy the wait for false below
  // at once.
  Ok(game, "waitFor", {{"path", kHub}, {"component", "UIController"}, {"property", "_isRotating"}, {"equals", true}, {"frames", 30}});
  if (const char* shots = std::getenv("TW_SCREENSHOT_DIR")) {
    Ok(game, "step", {{"frames", 40}});
    Ok(game, "screenshot", {{"path", std::string(shots) + "/hub-wheel-spinning.png"}});
  }
  Ok(game, "waitFor", {{"path", kHub}, {"component", "UIController"}, {"property", "_isRotating"}, {"equals", false}, {"frames", 300}});
  const int segment = Ok(game, "get", {{"path", kHub}, {"component", "UIController"}, {"property", "whichReward"}})["data"]["whichReward"];
  if (const char* shots = std::getenv("TW_SCREENSHOT_DIR")) {
    // Stopped, before the prize: the pointer shows the segment drawn.
    Ok(game, "screenshot", {{"path", std::string(shots) + "/hub-wheel-stopped-segment-" + std::to_string(segment) + ".png"}});
  }
  // These stop the test before a value outside 0 to 6 could index kPrizes.
  ASSERT_GE(segment, 0);
  ASSERT_LT(segment, 7);
  Ok(game, "step", {{"seconds", 1}});
  // The gain is measured from the balance read before the spin, so a draw of segment 2 must give
  // 6000 here and raise the header by as much.
  const int paid = Ok(game, "state")["data"]["money"].get<int>() - money;
  EXPECT_EQ(paid, kPrizes[segment]);
  EXPECT_EQ(FieldText(game, "text_Money"), std::to_string(money + paid));
  // Nothing here closes the popup; it has to go away by itself.
  Ok(game, "waitFor", {{"path", popup}, {"state", "inactive"}, {"frames", 10}});
  Ok(game, "quit");
  EXPECT_EQ(game.WaitForExit(), 0);
  // The log counts segments from 1, so segment 2 appears as 3. Reading after the exit means that
  // nothing more will be written.
  EXPECT_NE(game.ErrorOutput().find("奖励+++++" + std::to_string(segment + 1)), std::string::npos);
}
