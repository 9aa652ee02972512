/*
 * Runs the game as a separate process and drives it by commands, to check simulated ads and the
 * attribution events around them. The fixture writes a device id and a configuration into a
 * temporary folder before the launch. Each test waits for the ad manager to be ready, acts or
 * watches through the object tree, then quits and checks the exit code. The rewarded test reads
 * the log and the event file only after the exit, when both are complete.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"

using nlohmann::json;

namespace {

// A device id the configuration lists as a test device, so the developer menu appears.
constexpr const char* kTestDevice = "e2e0000000000000000000000000d1ce";

// A missing file gives an empty string, so Outbox then returns no events and the caller's
// comparisons fail instead.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each non-empty line is one JSON object; a line cut short makes json::parse throw and fails the
// test. Events keep their file order, which the comparison of ads and links relies on.
std::vector<json> Outbox(const std::string& data) {
  std::vector<json> events;
  std::istringstream lines(ReadText(std::filesystem::path(data) / "attribution" / "outbox.jsonl"));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) events.push_back(json::parse(line));
  }
  return events;
}

int Count(const std::vector<json>& events, const std::string& token) {
  int n = 0;
  for (const auto& e : events) n += e["event_token"] == token ? 1 : 0;
  return n;
}

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(std::filesystem::path(data.path()) / "device-id") << kTestDevice << "\n";
    config = (std::filesystem::path(data.path()) / "ads-config.json").string();
    // The rewarded test repeats values from here: it looks for the t_ tokens in the outbox, for
    // rv-e2e on the ad screen, and for the absence of the sdk_key and app_id values in the log.
    // Change both places together.
    const json doc = {{"device_list", {kTestDevice}},
                      {"libs",
                       {{"adjust",
                         {{"app_id", "e2eapptoken1"},
                          {"sim_attribution_seconds", 0.5},
                          {"events",
                           {{"open", "t_open"},
                            {"ad", "t_ad"},
                            {"noads", "t_noads"},
                            {"ad_analysis", "t_analysis"},
                            {"deeplink", "t_deeplink"},
                            {"stage_start", "t_stage_start"},
                            {"stage_end", "t_stage_end"},
                            {"item_change", "t_item"}}}}},
                        {"max",
                         {{"sdk_key", "e2e-sdk-key-not-for-logs"},
                          {"interstitial_ad_unit_id", "iv-e2e"},
                          {"rewarded_ad_unit_id", "rv-e2e"},
                          {"max_banner_ad_unit_id", "banner-e2e"},
                          {"max_mrec_ad_unit_id", "mrec-e2e"},
                          {"sim_fill_rate", 1},
                          {"sim_load_seconds", 0.5},
                          {"sim_init_seconds", 0.2},
                          {"sim_rewarded_seconds", 4}}}}}};
    std::ofstream(config) << doc.dump();
  }

  // A reply without an ok field counts as failed. EXPECT only records the failure, so the test
  // goes on with the reply it got.
  static json Ok(GameProcess& game, const std::string& cmd, const json& args = json::object()) {
    json r = game.Send(cmd, args);
    EXPECT_TRUE(r.value("ok", false)) << cmd << " " << args.dump() << " -> " << r.dump();
    return r;
  }
  // The path of the developer menu's row with `label`.
  static std::string Row(GameProcess& game, const std::string& label) {
    json r = Ok(game, "find", {{"text", label}});
    for (const auto& o : r["data"]["objects"]) {
      const std::string path = o["path"];
      // Keeps hits under the menu's list and cuts the last path part, which turns a label into its
      // row: ZDebugView/List/Row3/Text gives ZDebugView/List/Row3. Callers must check for the
      // empty result when nothing matches.
      if (path.rfind("ZDebugView/List/Row", 0) == 0) return path.substr(0, path.rfind('/'));
    }
    return {};
  }

  // Outlives the GameProcess, which is local to each test body, so the folder is still there while
  // the game runs.
  TempDir data;
  std::string config;
};

}  // namespace

TEST_F(AdsTest, RewardedVideoFromTheGameIsShownWatchedClosedAndRewarded) {
  GameProcess game({"--data-dir", data.path(), "--config", config, "--seed", "3", "--deeplink",
                    "tarnwick://e2e/at-start"});
  // The framework starts, gets the user id, and the network fills both full-screen units.
  Ok(game, "waitFor",
     {{"path", "SDK"}, {"component", "SDK"}, {"property", "ADMgr.IsInit"}, {"equals", true}});
  Ok(game, "step", {{"seconds", 2}});
  // The battle controller names the reward; the developer menu of this test device asks for it.
  Ok(game, "set",
     {{"path", "GameManager"}, {"component", "GameManager"}, {"property", "WhitchAd"}, {"value", 6}});
  Ok(game, "waitFor", {{"path", "ZDebugView/Toggle"}, {"state", "active"}});
  Ok(game, "click", {{"path", "ZDebugView/Toggle"}});
  const std::string row = Row(game, "激励视频测试");
  ASSERT_FALSE(row.empty());
  Ok(game, "click", {{"path", row}});

  Ok(game, "waitFor", {{"path", "MaxAds/Fullscreen"}, {"state", "active"}, {"frames", 10}});
  json ad = Ok(game, "get", {{"path", "MaxAds"}, {"component", "MaxAdScreen"}})["data"];
  EXPECT_EQ(ad["rewarded"], true);
  EXPECT_EQ(ad["adUnitId"], "rv-e2e");
  EXPECT_EQ(ad["rewardEarned"], false);
  EXPECT_EQ(Ok(game, "state")["data"]["timeScale"], 0.0) << "the game is held under the ad";
  // Runs only when the variable is set. The wait for the reward below polls a property, so it
  // works with or without these extra frames.
  if (const char* shots = std::getenv("TW_SCREENSHOT_DIR")) {
    // Part-way through, with the countdown running.
    Ok(game, "step", {{"frames", 100}});
    Ok(game, "screenshot", {{"path", std::string(shots) + "/ads-rewarded-video.png"}});
  }
  // rewardEarned was false when the ad opened, so this wait shows that watching earns it, before
  // Close is clicked.
  Ok(game, "waitFor",
     {{"path", "MaxAds"},
      {"component", "MaxAdScreen"},
      {"property", "rewardEarned"},
      {"equals", true},
      {"frames", 400}});
  Ok(game, "click", {{"path", "MaxAds/Fullscreen/Close"}});
  Ok(game, "waitFor", {{"path", "MaxAds/Fullscreen"}, {"state", "inactive"}, {"frames", 10}});
  EXPECT_EQ(Ok(game, "state")["data"]["timeScale"], 1.0);

  // A link while running, and the one from the start.
  Ok(game, "deeplink", {{"uri", "tarnwick://e2e/while-running"}});
  Ok(game, "step", {{"frames", 5}});
  // Asked while the game still runs, because the answer decides after the exit how many open
  // events to expect: 2 with this object, 1 without.
  const bool eventLog = !Ok(game, "find", {{"name", "LogServerManager"}})["data"]["objects"].empty();
  Ok(game, "quit");
  EXPECT_EQ(game.WaitForExit(), 0);

  const std::string log = game.ErrorOutput();
  EXPECT_NE(log.find("获取广告奖励"), std::string::npos);
  EXPECT_NE(log.find("播放完激励广告"), std::string::npos);
  EXPECT_EQ(log.find("e2e-sdk-key-not-for-logs"), std::string::npos) << "no key in the log";
  EXPECT_EQ(log.find("e2eapptoken1"), std::string::npos) << "no app token in the log";

  const std::vector<json> events = Outbox(data.path());
  std::vector<std::string> ads;
  std::vector<std::string> links;
  for (const auto& e : events) {
    if (e["event_token"] == "t_analysis" || e["event_token"] == "t_ad") {
      // nlohmann::json sorts object keys by default, so dump gives id, name, type whatever order
      // they were written in.
      ads.push_back(e["event_token"].get<std::string>() + " " + e["callback_params"].dump());
    }
    if (e["event_token"] == "t_deeplink") links.push_back(e["callback_params"]["link"]);
  }
  const std::vector<std::string> expectedAds = {
      R"(t_ad {"id":"RV","type":"1"})",
      R"(t_analysis {"id":"RV","name":"RV_OK","type":"0"})",
      R"(t_analysis {"id":"RV","name":"RV_OK","type":"1"})",
  };
  EXPECT_EQ(ads, expectedAds);
  EXPECT_EQ(links, (std::vector<std::string>{"tarnwick://e2e/at-start", "tarnwick://e2e/while-running"}));
  // "open" from the framework's start, and once more from the event log client's.
  EXPECT_EQ(Count(events, "t_open"), eventLog ? 2 : 1);
}

// The test itself never asks for the banner, so a request dropped before the network was ready
// would leave it inactive and fail the wait.
TEST_F(AdsTest, BannerAskedForAtTheBattleStartIsShownOnceTheNetworkIsReady) {
  GameProcess game({"--data-dir", data.path(), "--config", config, "--seed", "4"});
  Ok(game, "waitFor",
     {{"path", "SDK"}, {"component", "SDK"}, {"property", "ADMgr.IsInit"}, {"equals", true}});
  // The battle controller asked at its first frame, before the network was up.
  Ok(game, "waitFor", {{"path", "MaxAds/Banner"}, {"state", "active"}, {"frames", 120}});
  if (const char* shots = std::getenv("TW_SCREENSHOT_DIR")) {
    Ok(game, "step", {{"frames", 2}});
    Ok(game, "screenshot", {{"path", std::string(shots) + "/ads-banner.png"}});
  }
  Ok(game, "quit");
  EXPECT_EQ(game.WaitForExit(), 0);
}
